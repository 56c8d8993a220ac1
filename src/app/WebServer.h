#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace fw::app {

// Serves the browser build's folder (the page, the script, the module and the
// packed assets) over plain HTTP, GET and HEAD only, with the types a browser
// insists on (application/wasm for the module). Each connection gets one answer
// and is closed; a request not complete within kIdleSeconds is dropped, so an idle
// connection cannot hold the others. Paths outside the folder are refused.
// The page, the script, the module and the packed assets go gzip-compressed to a
// client that accepts it (a phone on a home network gets the build in a third of
// the bytes); each file is compressed once per version of it, not per request.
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
    // Whether a file of that name is worth compressing (text and the module, not pictures).
    static bool Compresses(const std::filesystem::path& file);
    // Whether a request's headers accept a gzip body.
    static bool AcceptsGzip(const std::string& request);
    // How many times a file was compressed so far (once per file and version).
    int Compressions() const { return compressions_; }

private:
    void Serve();
    void Answer(int connection);
    // The file's gzip form, made when first asked for and again only when the file
    // changes; empty when compressing would not make it smaller.
    const std::string& Gzipped(const std::filesystem::path& file, const std::string& body);

    struct Packed {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::string gzip;
        bool made = false;
    };
    std::map<std::filesystem::path, Packed> packed_; // the serving thread's own
    std::atomic<int> compressions_{0};

    std::filesystem::path dir_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace fw::app
