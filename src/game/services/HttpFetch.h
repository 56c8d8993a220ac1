#pragma once

#include "engine/core/Task.h"

#include <cstddef>
#include <string>

namespace fw {

// Headers past either bound fail the request, whatever the server still sends.
constexpr std::size_t kHttpMaxHeaders = 100;
constexpr std::size_t kHttpMaxHeaderBytes = 16 * 1024;

// One GET with a text answer, run on a worker thread so the frame never waits on
// the network; the task completes from the main queue. An unreachable host, a status
// other than 200, headers past the bounds above, an answer longer than `maxBytes` or
// an exchange (connection, headers and body) not complete within `timeoutSeconds`
// fails the task. The worker is never waited for: a task whose awaiter has gone is
// simply completed unseen, and an answer that comes after the program began to exit
// is dropped.
//
// `host` is "host", "host:port" or "http://host:port"; `path` starts with '/'.
Task<std::string> HttpGet(const std::string& host, const std::string& path, double timeoutSeconds,
                          std::size_t maxBytes);

} // namespace fw
