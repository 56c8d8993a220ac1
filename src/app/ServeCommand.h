#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

// `fortwave serve [--port N] [--host ADDR] [--dir build-web]`: serves the browser
// build until interrupted. Loopback by default; --host 0.0.0.0 lets a phone on the
// same network open it, and the addresses to type are printed.
int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw::app
