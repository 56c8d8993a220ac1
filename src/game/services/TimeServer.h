#pragma once

#include "engine/clock/LocalClock.h"

#include <cstddef>
#include <memory>
#include <string>

namespace fw {

// The network time service, served locally: GET /api/ostravel/time.php answers the
// local time as "MM/dd/yyyy HH:mm:ss"; any other path is 404. It listens on
// 127.0.0.1 only, on its own thread, and answers each connection once and closes it.
class TimeServer {
public:
    // A connection that has not sent its whole request by then is closed, so idle
    // ones cannot keep a real request waiting.
    static constexpr double kIdleSeconds = 2.0;
    // Past this many open connections the oldest is closed for each newcomer.
    static constexpr std::size_t kMaxConnections = 256;
    static constexpr std::size_t kMaxRequestBytes = 8192;

    TimeServer();
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Binds the port (0 picks a free one) and starts serving; the bound port, or -1
    // when the port cannot be taken.
    int Start(int port);
    // Before Start: every answer is this time instead of the real local time, so days can be
    // walked by restarting the service.
    void AnswerFixed(const CivilDateTime& when);
    // Blocks until Stop is called from elsewhere (or the process ends).
    void Wait();
    void Stop();

    // The real local time in the service's form; safe on any thread.
    static std::string LocalTimeText();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace fw
