#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace fw::app {

// Serves the browser build's folder (the page, the script, the module and the
// packed assets) over plain HTTP, GET and HEAD only, with the types a browser
// insists on (application/wasm for the module). Each connection gets one answer
// and is closed; a request not complete within kIdleSeconds is dropped, so an idle
// connection cannot hold the others. Paths outside the folder are refused.
class WebServer {
public:
    static constexpr double kIdleSeconds = 5.0;
    static constexpr std::size_t kMaxRequestBytes = 8192;

    WebServer() = default;
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds host:port (port 0 picks a free one) and serves `dir` on its own thread.
    // The bound port, or -1 with the reason in `error`.
    int Start(const std::string& host, int port, const std::filesystem::path& dir, std::string& error);
    void Stop();
    // Blocks until Stop is called from elsewhere (or the process ends).
    void Wait();

    // The Content-Type for a file name, by its extension.
    static const char* TypeOf(const std::filesystem::path& file);

private:
    void Serve();
    void Answer(int connection);

    std::filesystem::path dir_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace fw::app
