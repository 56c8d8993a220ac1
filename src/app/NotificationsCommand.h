#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw {

// `fortwave notifications list [--save PATH]`: the pending reminders of the save,
// soonest first, one per line: fire time, title and text, separated by tabs. `args`
// excludes "fortwave notifications". Exit 0 done, 1 no readable save, 2 wrong arguments.
int RunNotificationsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw
