#include "game/services/TimeServer.h"

#include "engine/clock/LocalClock.h"
#include "game/services/TimeClient.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace fw {

struct TimeServer::Impl {
    httplib::Server server;
    std::thread thread;
};

TimeServer::TimeServer() : impl_(std::make_unique<Impl>()) {
    impl_->server.Get(TimeClient::kPath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content(LocalTimeText(), "text/plain");
    });
}

TimeServer::~TimeServer() { Stop(); }

int TimeServer::Start(int port) {
    if (impl_->thread.joinable()) return -1;
    const char* host = "127.0.0.1";
    int bound = port == 0 ? impl_->server.bind_to_any_port(host) : (impl_->server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) return -1;
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // Stop only takes hold of a server that is running; until then connections
    // already queue on the bound socket, so nothing is lost by waiting.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void TimeServer::Wait() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

void TimeServer::Stop() {
    impl_->server.stop();
    Wait();
}

std::string TimeServer::LocalTimeText() {
    // Not the game's clock: that one may be a scenario's fake.
    return TimeClient::Format(LocalClock::SystemNow());
}

} // namespace fw
