#include "game/services/TimeServer.h"

#include "engine/clock/LocalClock.h"
#include "game/services/TimeClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
    int fd = -1;
    Clock::time_point deadline;
    std::string request;
};

std::string Reply(int status, const char* reason, const std::string& body) {
    return "HTTP/1.0 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The answer to a complete request head.
std::string Answer(const std::string& head, const std::string& fixed) {
    const std::string line = head.substr(0, head.find("\r\n"));
    const size_t space = line.find(' ');
    const size_t second = line.find(' ', space + 1);
    if (space == std::string::npos || second == std::string::npos || line.compare(second + 1, 5, "HTTP/") != 0)
        return Reply(400, "Bad Request", "");
    if (line.compare(0, space, "GET") != 0) return Reply(405, "Method Not Allowed", "");
    std::string path = line.substr(space + 1, second - space - 1);
    path = path.substr(0, path.find('?'));
    if (path != TimeClient::kPath) return Reply(404, "Not Found", "");
    return Reply(200, "OK", fixed.empty() ? TimeServer::LocalTimeText() : fixed);
}

} // namespace

// One thread polls every connection, so a crowd of idle ones costs a slot each and
// never a thread: a request that arrives whole is answered at once, and a connection
// that has not sent its request within kIdleSeconds is closed.
struct TimeServer::Impl {
    int listener = -1;
    int wake[2] = {-1, -1};
    std::thread thread;
    std::deque<Connection> connections; // oldest first
    std::string fixedText;              // set before the thread starts; empty: the real local time

    ~Impl() {
        for (int fd : {listener, wake[0], wake[1]})
            if (fd >= 0) ::close(fd);
    }

    void Drop(size_t i) {
        ::close(connections[i].fd);
        connections.erase(connections.begin() + static_cast<long>(i));
    }

    void Accept() {
        for (;;) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            // A flood of connections pushes out the oldest rather than the newest.
            if (connections.size() >= kMaxConnections) Drop(0);
            connections.push_back({fd, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(kIdleSeconds)),
                                   {}});
        }
    }

    // False once the connection is done with, answered or not.
    bool Read(Connection& c) const {
        char buffer[2048];
        for (;;) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n == 0) return false;
            if (n < 0) return errno == EAGAIN || errno == EINTR;
            c.request.append(buffer, static_cast<size_t>(n));
            std::string answer;
            if (c.request.find("\r\n\r\n") != std::string::npos)
                answer = Answer(c.request, fixedText);
            else if (c.request.size() > kMaxRequestBytes)
                answer = Reply(431, "Request Header Fields Too Large", "");
            else
                continue;
            // The answer is a few hundred bytes: it fits a fresh socket's buffer, so one
            // send without waiting delivers it, and a client that will not take it is dropped.
            ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            return false;
        }
    }

    void Serve() {
        std::vector<pollfd> polled;
        for (;;) {
            const auto now = Clock::now();
            while (!connections.empty() && connections.front().deadline <= now) Drop(0);
            int wait = -1;
            if (!connections.empty())
                wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(connections.front().deadline -
                                                                                      now)
                                            .count());
            polled.assign({{wake[0], POLLIN, 0}, {listener, POLLIN, 0}});
            for (const Connection& c : connections) polled.push_back({c.fd, POLLIN, 0});
            if (::poll(polled.data(), polled.size(), wait) < 0 && errno != EINTR) return;
            if (polled[0].revents) return;
            // Connections first, as they stand in the list, then the newcomers.
            for (size_t i = polled.size() - 1; i >= 2; --i)
                if (polled[i].revents && !Read(connections[i - 2])) Drop(i - 2);
            if (polled[1].revents) Accept();
        }
    }
};

TimeServer::TimeServer() : impl_(std::make_unique<Impl>()) {}

TimeServer::~TimeServer() { Stop(); }

int TimeServer::Start(int port) {
    if (impl_->thread.joinable() || impl_->listener >= 0) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe2(impl_->wake, O_CLOEXEC) != 0) {
        ::close(fd);
        return -1;
    }
    impl_->listener = fd;
    // Connections queue on the bound socket until the thread takes them.
    impl_->thread = std::thread([impl = impl_.get()] { impl->Serve(); });
    return ntohs(address.sin_port);
}

void TimeServer::Wait() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

void TimeServer::Stop() {
    if (impl_->wake[1] >= 0 && impl_->thread.joinable()) {
        const char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(impl_->wake[1], &byte, 1);
    }
    Wait();
    while (!impl_->connections.empty()) impl_->Drop(0);
}

void TimeServer::AnswerFixed(const CivilDateTime& when) {
    impl_->fixedText = TimeClient::Format(when);
}

std::string TimeServer::LocalTimeText() {
    // Not the game's clock: that one may be a scenario's fake.
    return TimeClient::Format(LocalClock::SystemNow());
}

} // namespace fw
