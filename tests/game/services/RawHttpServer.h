#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// A socket listening on 127.0.0.1 at a free port, which it reports. Connections to it
// queue and are never taken unless someone accepts them.
inline int ListenLoopback(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// A bare socket server on 127.0.0.1 that misbehaves on purpose: it answers every
// request with `reply` as raw bytes, or, with an empty reply, never answers at all.
// With `endless` it goes on sending that text after the reply, a pause between
// sends, until the client hangs up or the server is destroyed.
class RawHttpServer {
public:
    explicit RawHttpServer(std::string reply, std::string endless = {},
                           std::chrono::milliseconds pause = std::chrono::milliseconds(0))
        : reply_(std::move(reply)), endless_(std::move(endless)), pause_(pause) {
        listener_ = ListenLoopback(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        for (int c : clients_) ::close(c);
    }

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // An HTTP answer with status 200 and that body.
    static std::string Ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            clients_.push_back(client);
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            if (reply_.empty()) continue;
            bool open = ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL) >= 0;
            while (open && !endless_.empty() && !stopping_) {
                std::this_thread::sleep_for(pause_);
                open = ::send(client, endless_.data(), endless_.size(), MSG_NOSIGNAL) >= 0;
            }
            ::shutdown(client, SHUT_WR);
        }
    }

    std::string reply_;
    std::string endless_;
    std::chrono::milliseconds pause_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> clients_;
    std::thread thread_;
};

// A plain client socket connected to 127.0.0.1:port (or -1), that sends nothing.
inline int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}
