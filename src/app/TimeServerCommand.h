#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw {

// `fortwave timeserver --port N`: serves the network time on 127.0.0.1:N until the
// process is stopped. `args` excludes "fortwave timeserver". Exit 1 when the port
// cannot be taken, 2 wrong arguments.
int RunTimeServerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw
