/*
 * Answers GET and HEAD requests with files over HTTP/1.1, one connection at a time, on a thread of
 * its own. Start binds the socket and launches Serve, which passes each accepted connection to
 * Answer and closes it afterwards. Stop sets stop_ and writes to the wake_ pipe, because Serve
 * waits in poll without a timeout, and then joins the thread before closing the descriptors.
 * Gzipped keeps packed copies in packed_ from one request to the next.
 */
#include "app/WebServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fw::app {
namespace {

using Clock = std::chrono::steady_clock;

// The 30 seconds cover the whole reply, not each send, so a client that reads slowly cannot hold
// up the only serving thread for longer.
bool SendAll(int fd, const char* data, size_t size) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (size > 0) {
        pollfd p{fd, POLLOUT, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        // Without MSG_NOSIGNAL a client that has hung up would raise SIGPIPE, which ends the
        // process by default. send may take only part of the data, hence the loop.
        ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// A HEAD reply still gives the length of the body it leaves out. `extra` holds whole header lines,
// each with its own line end, since the next header follows directly.
void Reply(int fd, int status, const char* reason, const char* type, const std::string& body, bool head,
           const char* extra = "") {
    std::ostringstream h;
    h << "HTTP/1.1 " << status << " " << reason << "\r\nContent-Type: " << type << "\r\nContent-Length: "
      << body.size() << "\r\nCache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\n" << extra
      << "Connection: close\r\n\r\n";
    std::string text = h.str();
    if (!head)
        text += body;
    // The result is not needed: the connection is closed after the reply either way.
    SendAll(fd, text.data(), text.size());
}

// gzip at the best level: done once per file, so the time is spent once.
std::string Gzip(const std::string& data) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip wrapper instead of its own.
    // The 9 is the highest memory level.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives the worst case size, so a single deflate call with Z_FINISH is enough and
    // no output loop is needed.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // An empty string means failure, and Answer then sends the file as it is.
    return rc == Z_STREAM_END ? out : std::string();
}

} // namespace

WebServer::~WebServer() {
    Stop();
}

// Replies carry nosniff, so the browser goes by this type and does not guess. The comparison minds
// case: ".PNG" gets the general type at the end.
const char* WebServer::TypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".ico") return "image/x-icon";
    return "application/octet-stream";
}

// PNG is left out because its data is already deflated. The answer here also decides whether
// Answer sends a Vary header.
bool WebServer::Compresses(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".html" || ext == ".js" || ext == ".wasm" || ext == ".data" || ext == ".json" || ext == ".css";
}

bool WebServer::AcceptsGzip(const std::string& request) {
    // Header names may come in any case, so the header part is searched in lower case.
    std::string lower(request.substr(0, request.find("\r\n\r\n")));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The leading line end ties the match to the start of a header line.
    const size_t at = lower.find("\r\naccept-encoding:");
    if (at == std::string::npos)
        return false;
    // 18 is the length of the text searched for: 2 for the line end and 16 for "accept-encoding:".
    const size_t start = at + 18, end = lower.find("\r\n", start);
    std::istringstream list(lower.substr(start, end == std::string::npos ? std::string::npos : end - start));
    // Spaces are removed first, so "gzip; q=0.5" becomes "gzip;q=0.5": the coding is "gzip", the
    // weight 0.5, and it is accepted.
    for (std::string item; std::getline(list, item, ',');) {
        item.erase(std::remove_if(item.begin(), item.end(), [](unsigned char c) { return std::isspace(c); }),
                   item.end());
        const std::string coding = item.substr(0, item.find(';'));
        // "gzip;q=0" is a refusal; any other weight accepts.
        const size_t q = item.find(";q=");
        const bool refused = q != std::string::npos && std::strtod(item.c_str() + q + 3, nullptr) <= 0.0;
        if ((coding == "gzip" || coding == "*") && !refused)
            return true;
    }
    return false;
}

const std::string& WebServer::Gzipped(const std::filesystem::path& file, const std::string& body) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(file, ec);
    Packed& p = packed_[file];
    // Packed again only when the file's time or size has changed since the last request. The
    // returned reference points into packed_.
    if (!p.made || p.time != time || p.size != body.size()) {
        p.made = true;
        p.time = time;
        p.size = body.size();
        p.gzip = Gzip(body);
        ++compressions_;
        // A copy that is no smaller is dropped, but the entry stays made, so the work is not
        // repeated until the file changes.
        if (p.gzip.size() >= body.size())
            p.gzip.clear();
    }
    return p.gzip;
}

int WebServer::Start(const std::string& host, int port, const std::filesystem::path& dir, std::string& error) {
    // Ends an earlier run first, so its thread and descriptors are not lost when the members are
    // set again.
    Stop();
    std::error_code ec;
    dir_ = std::filesystem::weakly_canonical(dir, ec);
    if (ec || !std::filesystem::is_directory(dir_)) {
        error = "no folder " + dir.string() + " to serve (build the browser version first)";
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        error = "--host wants an IPv4 address such as 127.0.0.1 or 0.0.0.0, not '" + host + "'";
        return -1;
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The steps run in this order and end at the first failure. The Stop() at the top left all
    // three descriptors at -1, so the one below closes just what was opened.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 64) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        Stop();
        return -1;
    }
    socklen_t length = sizeof address;
    // Port 0 lets the system choose, so the real number is read back from the socket.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // Stop() above has set this to true; it must be cleared before the thread starts, or Serve
    // would return at once.
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return ntohs(address.sin_port);
}

// The order matters: flag, wake byte, join, close. Closing before the join could leave the thread
// polling a descriptor number already in use for something else. A second call finds nothing to
// join or close.
void WebServer::Stop() {
    stop_ = true;
    if (wake_[1] >= 0) {
        char c = 0;
        [[maybe_unused]] auto n = write(wake_[1], &c, 1);
    }
    if (thread_.joinable())
        thread_.join();
    for (int* fd : {&listener_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

// Waits without asking the thread to stop, and returns at once when none is running.
void WebServer::Wait() {
    if (thread_.joinable())
        thread_.join();
}

void WebServer::Serve() {
    while (!stop_) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A signal only interrupts the wait: revents are still zero then, and the loop polls
        // again.
        if (poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        if (stop_ || (p[1].revents & POLLIN))
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        // Non-blocking, so that recv and send cannot hang past the deadlines their callers keep
        // with poll.
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            continue;
        Answer(connection);
        close(connection);
    }
}

void WebServer::Answer(int fd) {
    std::string request;
    // One deadline for the whole request header: sending a byte now and then does not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(kIdleSeconds * 1000));
    // A header may arrive in several pieces, so reading goes on until its blank line or until the
    // limit is passed.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() <= kMaxRequestBytes) {
        pollfd p{fd, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            return;
        char buf[2048];
        ssize_t got = recv(fd, buf, sizeof buf, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
            return;
        request.append(buf, static_cast<size_t>(got));
    }
    // The second test catches a header whose blank line came with the last piece but lies beyond
    // the limit.
    if (request.find("\r\n\r\n") == std::string::npos || request.find("\r\n\r\n") + 4 > kMaxRequestBytes) {
        Reply(fd, 431, "Request Header Fields Too Large", "text/plain", "request too large\n", false);
        return;
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    const bool head = method == "HEAD";
    if (method != "GET" && !head) {
        Reply(fd, 405, "Method Not Allowed", "text/plain", "only GET and HEAD\n", false);
        return;
    }
    // The query plays no part in finding the file: "/app.js?v=2" becomes "/app.js".
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target[0] != '/' || target.find("..") != std::string::npos ||
        target.find('\\') != std::string::npos || target.find('%') != std::string::npos) {
        Reply(fd, 400, "Bad Request", "text/plain", "bad path\n", head);
        return;
    }
    // "/" becomes "/index.html". A folder named without its final slash is not a regular file and
    // gets 404.
    if (target.back() == '/')
        target += "index.html";
    const std::filesystem::path file = dir_ / target.substr(1);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Reply(fd, 404, "Not Found", "text/plain", "not found\n", head);
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Reply(fd, 500, "Internal Server Error", "text/plain", "cannot read the file\n", head);
        return;
    }
    if (Compresses(file)) {
        if (AcceptsGzip(request)) {
            const std::string& gz = Gzipped(file, body);
            if (!gz.empty()) {
                Reply(fd, 200, "OK", TypeOf(file), gz, head, "Content-Encoding: gzip\r\nVary: Accept-Encoding\r\n");
                return;
            }
        }
        // Vary goes out with the plain form as well as the packed one, so a cache between does not
        // hand one client's form to another.
        Reply(fd, 200, "OK", TypeOf(file), body, head, "Vary: Accept-Encoding\r\n");
        return;
    }
    Reply(fd, 200, "OK", TypeOf(file), body, head);
}

} // namespace fw::app
