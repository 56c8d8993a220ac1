#pragma once

#include "engine/core/Task.h"

#include <cstddef>
#include <string>

namespace fw {

// One GET with a text answer, run on a worker thread so the frame never waits on
// the network; the task completes from the main queue. An unreachable host, a status
// other than 200, an answer longer than `maxBytes` or one not complete within
// `timeoutSeconds` fails the task.
//
// `host` is "host", "host:port" or "http://host:port"; `path` starts with '/'.
Task<std::string> HttpGet(const std::string& host, const std::string& path, double timeoutSeconds,
                          std::size_t maxBytes);

} // namespace fw
