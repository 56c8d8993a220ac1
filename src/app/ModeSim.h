#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

// `fortwave sim --mode survival|arena [--waves N] [--seed S] [--save PATH] [--report FILE]`: a player
// enters the mode from the normal-mode screen and plays it to its end; a line per wave and one for the run.
int ModeSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw::app
