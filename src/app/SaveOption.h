#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fw {

// Takes "--save PATH" or "--save=PATH" out of a command's arguments, wherever it
// stands, as the save command does; the rest are `words`. False, with `problem`
// set, when --save has no path.
bool SplitSaveOption(const std::vector<std::string>& args, std::vector<std::string>& words,
                     std::optional<std::string>& save, std::string& problem);

} // namespace fw
