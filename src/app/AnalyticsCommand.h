#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw {

// `fortwave analytics tail [--save PATH]`: the newest analytics events of the save,
// oldest first, one per line: local time, name and parameters as JSON, separated by
// tabs; then, under the line "user properties", the newest property settings the same
// way (local time, name, value). `args` excludes "fortwave analytics". Exit 0 done,
// 1 no readable save, 2 wrong arguments.
int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw
