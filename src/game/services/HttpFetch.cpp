/*
 * Fetches a text body with one HTTP GET and completes a task from the main queue, through sockets
 * on a worker thread or, in the browser build, through the browser's fetch. In the socket build
 * HttpGet starts a detached thread that runs Fetch, which splits the host, connects, sends the
 * request and reads the answer against a single deadline. The result is posted only while the gate
 * is open. In the browser build a heap-allocated Pending travels with the request until Finish
 * takes it back and posts the outcome.
 */
#include "game/services/HttpFetch.h"

#ifndef __EMSCRIPTEN__

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

// Requests run on detached threads, so neither a scene change nor the program's
// exit waits on a slow server. What a worker may still reach once the program is
// ending is this gate: it is never freed, and the exit closes it before the main
// queue it guards is destroyed, so an answer that comes late is dropped instead of
// posted into freed memory.
struct Gate {
    // Held by a worker from its check of `open` until its post is done, and by the exit handler
    // while it closes the gate, so the closing cannot fall between the two.
    std::mutex mutex;
    bool open = true;
};

Gate& TheGate() {
    static Gate* gate = [] {
        auto* made = new Gate;
        // Built first, so the queue is destroyed after the exit has closed the gate.
        MainQueue::Empty();
        std::atexit([] {
            std::lock_guard lock(TheGate().mutex);
            TheGate().open = false;
        });
        return made;
    }();
    return *gate;
}

// An empty `error` is what marks success; an empty body is a valid answer.
struct Answer {
    std::string body;
    std::string error;
};

class Socket {
public:
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
};

// Milliseconds left before the deadline, 0 once it has passed.
int Left(Clock::time_point deadline) {
    // The cast drops fractions, so less than a whole millisecond left already counts as passed.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The cap keeps the value within int and does not shorten the deadline, because Await loops:
    // with 90 seconds left it polls for 60 000 ms, then again for the remaining 30 000 or so.
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Waits for `events` on the socket; false once the deadline has passed first.
bool Await(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int wait = Left(deadline);
        if (wait == 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, wait);
        // An error or hang-up on the socket also makes poll return a positive count, so true means
        // "try the call now", not that it will succeed.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true; // the next call on the socket says what went wrong
    }
}

bool SplitHost(std::string text, std::string& host, std::string& port, std::string& error) {
    constexpr std::string_view kScheme = "http://";
    if (text.rfind(kScheme, 0) == 0) text.erase(0, kScheme.size());
    while (!text.empty() && text.back() == '/') text.pop_back();
    port = "80";
    // Brackets keep an IPv6 address's own colons apart from the port's: "[::1]:8080" gives host
    // "::1" and port "8080".
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            error = "not a host: " + text;
            return false;
        }
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') {
                error = "not a host: " + text;
                return false;
            }
            port = text.substr(close + 2);
        }
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    } else {
        host = text;
    }
    int number = 0;
    // The number must use up the whole text: "80a" stops early and an empty port does not parse,
    // while "70000" parses but falls outside the range.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (host.empty() || ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
        error = "not a host: " + text;
        return false;
    }
    return true;
}

bool Connect(const std::string& host, const std::string& port, Clock::time_point deadline, Socket& socket,
             std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); status != 0) {
        error = "cannot find " + host + ": " + ::gai_strerror(status);
        return false;
    }
    // Set in advance as the answer for when every address fails; a timeout replaces it and a
    // success clears it.
    error = "cannot connect to " + host + ":" + port;
    for (addrinfo* a = found; a; a = a->ai_next) {
        Socket attempt;
        // Non-blocking, so that connect, send and recv return at once and the waiting is done in
        // Await, where the deadline applies. Each `continue` below lets the attempt's destructor
        // close its descriptor before the next address is tried.
        attempt.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (attempt.fd < 0) continue;
        if (::connect(attempt.fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) continue;
            if (!Await(attempt.fd, POLLOUT, deadline)) {
                error = "no connection in time";
                // The deadline is shared by all the addresses, so once it has passed there is no
                // time for the next one.
                break;
            }
            // Becoming writable only says that the connection attempt has ended; SO_ERROR says
            // whether it worked.
            int problem = 0;
            socklen_t length = sizeof problem;
            if (::getsockopt(attempt.fd, SOL_SOCKET, SO_ERROR, &problem, &length) != 0 || problem != 0) continue;
        }
        // Hands the descriptor to the caller and leaves -1 in `attempt`, whose destructor then
        // closes nothing.
        std::swap(socket.fd, attempt.fd);
        break;
    }
    ::freeaddrinfo(found);
    if (socket.fd < 0) return false;
    error.clear();
    return true;
}

bool SendAll(int fd, const std::string& text, Clock::time_point deadline, std::string& error) {
    size_t sent = 0;
    while (sent < text.size()) {
        // The kernel may take only part of the text, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a closed connection into an error return instead of a SIGPIPE, which by default
        // ends the program.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (Await(fd, POLLOUT, deadline)) continue;
            error = "answer not complete in time";
            return false;
        }
        error = "the server closed the connection";
        return false;
    }
    return true;
}

// Header names are compared without regard to case. The casts matter because tolower is undefined
// for negative char values.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct Head {
    int status = 0;
    // Empty when the server gave no length; the body then runs until the connection closes.
    std::optional<size_t> length;
};

// The status line and the headers this client needs; anything unexpected is an error.
bool ReadHead(std::string_view text, Head& head, std::string& error) {
    const size_t lineEnd = text.find("\r\n");
    const std::string_view status = text.substr(0, lineEnd);
    // In "HTTP/1.1 200 OK" the space is at index 8 and the status fills 9 to 11, hence the minimum
    // of 12 characters. All three must be digits for the parse to end at 12.
    if (status.size() < 12 || status.substr(0, 5) != "HTTP/" || status[8] != ' ' ||
        std::from_chars(status.data() + 9, status.data() + 12, head.status).ptr != status.data() + 12) {
        error = "not an HTTP answer";
        return false;
    }
    for (size_t at = lineEnd + 2; at < text.size();) {
        // The last header has no line break after it, because the caller cuts the text before the
        // blank line; `min` then turns npos into the end of the text.
        const size_t end = std::min(text.find("\r\n", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 2;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = Trim(line.substr(0, colon)), value = Trim(line.substr(colon + 1));
        // A chunked body carries its chunk sizes among the data, so it is refused rather than
        // returned with them mixed in.
        if (SameWord(name, "Transfer-Encoding") && !SameWord(value, "identity")) {
            error = "the answer is sent in a coding this client does not read: " + std::string(value);
            return false;
        }
        if (SameWord(name, "Content-Length")) {
            // Parsing as size_t rejects a minus sign and reports overflow as an error. A repeated
            // header passes only if it gives the same number.
            size_t length = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec != std::errc() || ptr != value.data() + value.size() || value.empty() ||
                (head.length && *head.length != length)) {
                error = "a bad Content-Length: " + std::string(value);
                return false;
            }
            head.length = length;
        }
    }
    return true;
}

// Each step that fails leaves its reason in `answer.error` and returns at once; the socket closes
// itself on every path.
Answer Fetch(const std::string& hostText, const std::string& path, double timeoutSeconds, std::size_t maxBytes) {
    // One deadline for the whole exchange: a server that answers a byte at a time
    // cannot keep a worker past it, however steady the trickle.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    Answer answer;
    std::string host, port;
    if (!SplitHost(hostText, host, port, answer.error)) return answer;
    Socket socket;
    if (!Connect(host, port, deadline, socket, answer.error)) return answer;
    // HTTP/1.0 so that the server sends the body plainly and closes after it.
    const std::string request =
        "GET " + path + " HTTP/1.0\r\nHost: " + host + ":" + port + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    if (!SendAll(socket.fd, request, deadline, answer.error)) return answer;

    std::string received;
    std::optional<Head> head;
    size_t bodyStart = 0;
    char buffer[16384];
    for (;;) {
        // Tested before waiting, so a body that arrived along with the headers, or a promised
        // length of 0, needs no further read.
        if (head && head->length && received.size() - bodyStart >= *head->length) break;
        if (!Await(socket.fd, POLLIN, deadline)) {
            answer.error = "answer not complete in time";
            return answer;
        }
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            answer.error = std::string("the connection failed: ") + std::strerror(errno);
            return answer;
        }
        // The server has closed the connection. Without a length that marks the end of the body;
        // with one it means bytes are lacking, since a complete body would have left the loop
        // above.
        if (n == 0) {
            if (!head) {
                answer.error = "the answer ended before its headers";
                return answer;
            }
            if (head->length) {
                answer.error = "the answer was cut short";
                return answer;
            }
            break;
        }
        received.append(buffer, static_cast<size_t>(n));
        if (!head) {
            const size_t end = received.find("\r\n\r\n");
            // Until the blank line arrives everything received counts as headers, so a server that
            // never ends them is stopped by the bounds instead of filling memory.
            const size_t headSize = end == std::string::npos ? received.size() : end;
            // Once the blank line is in, the line breaks before it number the same as the headers,
            // since the last header's own break belongs to the terminator: 100 headers pass and
            // 101 fail.
            if (headSize > kHttpMaxHeaderBytes ||
                static_cast<size_t>(std::count(received.begin(), received.begin() + static_cast<long>(headSize),
                                               '\n')) > kHttpMaxHeaders) {
                answer.error = "the answer's headers pass " + std::to_string(kHttpMaxHeaders) + " lines or " +
                               std::to_string(kHttpMaxHeaderBytes) + " bytes";
                return answer;
            }
            if (end == std::string::npos) continue;
            head.emplace();
            if (!ReadHead(std::string_view(received).substr(0, end), *head, answer.error)) return answer;
            // Redirects are not followed; a 301 fails here like any other status.
            if (head->status != 200) {
                answer.error = "status " + std::to_string(head->status);
                return answer;
            }
            // Skips the four bytes of "\r\n\r\n": a head of 100 bytes puts the body at 104.
            bodyStart = end + 4;
        }
        // A promised length over the limit fails as soon as the headers are read, before the body
        // is downloaded. Exactly `maxBytes` is still accepted.
        const size_t promised = head->length.value_or(0);
        if (received.size() - bodyStart > maxBytes || promised > maxBytes) {
            answer.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
            return answer;
        }
    }
    // Bytes beyond the promised length are dropped: 12 received against a length of 10 gives the
    // first 10.
    const size_t bodySize = head->length.value_or(received.size() - bodyStart);
    answer.body = received.substr(bodyStart, bodySize);
    return answer;
}

} // namespace

Task<std::string> HttpGet(const std::string& host, const std::string& path, double timeoutSeconds,
                          std::size_t maxBytes) {
    TaskCompletionSource<std::string> source;
    // Called before the thread starts, so the main queue exists and the exit handler is registered
    // before a worker can need them.
    Gate& gate = TheGate();
    try {
        // The worker outlives this call, so it takes copies of the arguments; only the gate, which
        // is never freed, is held by reference.
        std::thread([&gate, source, host, path, timeoutSeconds, maxBytes]() mutable {
            Answer answer = Fetch(host, path, timeoutSeconds, maxBytes);
            std::lock_guard lock(gate.mutex);
            if (!gate.open) return;
            MainQueue::Post([source, answer = std::move(answer)]() mutable {
                if (answer.error.empty())
                    source.SetResult(std::move(answer.body));
                else
                    source.SetError(answer.error);
            });
        }).detach();
    } catch (const std::system_error& e) {
        // Starting a thread can throw when the system has none to give. The failure goes through
        // the queue too, so the caller gets its task back before it completes.
        MainQueue::Post([source, why = std::string(e.what())]() mutable {
            source.SetError("the request could not start: " + why);
        });
    }
    return source.GetTask();
}

} // namespace fw
#else
// The browser build: a page has no sockets and no threads, so the GET goes through
// the browser's own fetch, which is asynchronous already. The answers and failures
// are the same as the socket version's; header bounds are the browser's business.
#include <emscripten/fetch.h>
#include <algorithm>
#include <cstring>

#include <memory>

namespace fw {
namespace {

// What one browser request needs until it ends. The request's userData points to it, and Finish
// deletes it.
struct Pending {
    TaskCompletionSource<std::string> source;
    std::size_t maxBytes = 0;
    std::string url;
};

void Finish(emscripten_fetch_t* fetch, bool reached) {
    // Takes ownership back from the request, so this must run once for each fetch.
    std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
    std::string error, body;
    if (!reached || fetch->status == 0) {
        error = "cannot reach " + pending->url;
    } else if (fetch->status != 200) {
        error = pending->url + " answered " + std::to_string(fetch->status);
    } else if (fetch->numBytes > pending->maxBytes) {
        error = pending->url + " sent more than " + std::to_string(pending->maxBytes) + " bytes";
    } else {
        // Copied out before the close below, which frees the fetch and its data.
        body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    // Completed from the main queue, like every other task, never inside the browser's callback.
    MainQueue::Post([source = pending->source, error, body = std::move(body)]() mutable {
        if (error.empty())
            source.SetResult(std::move(body));
        else
            source.SetError(error);
    });
}

} // namespace

Task<std::string> HttpGet(const std::string& host, const std::string& path, double timeoutSeconds,
                          std::size_t maxBytes) {
    auto pending = std::make_unique<Pending>();
    pending->maxBytes = maxBytes;
    pending->url = (host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0 ? host : "http://" + host) + path;
    Task<std::string> task = pending->source.GetTask();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without this flag the body would not be collected in `fetch->data`, which Finish reads.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds, 2.5 becoming 2500; a negative timeout is raised to 0 because
    // converting it to an unsigned type would be undefined.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.0, timeoutSeconds) * 1000.0);
    attr.onsuccess = [](emscripten_fetch_t* fetch) { Finish(fetch, true); };
    // A non-zero status means that a server did answer, so Finish reports that status instead of
    // "cannot reach".
    attr.onerror = [](emscripten_fetch_t* fetch) { Finish(fetch, fetch->status != 0); };
    attr.userData = pending.get();
    // Copied because after the release below `pending` belongs to the callback, which may free it;
    // the task was taken earlier for the same reason.
    const std::string url = pending->url;
    pending.release();
    emscripten_fetch(&attr, url.c_str());
    return task;
}

} // namespace fw
#endif
