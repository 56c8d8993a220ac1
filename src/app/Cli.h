#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

// Runs one command line of the fortwave program; returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw::app
