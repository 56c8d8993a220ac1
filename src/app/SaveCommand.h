#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fw {

// `fortwave save ...`: the save inspector for designers and testers.
//   dump                            every key as "KEY TYPE VALUE", sorted by key
//   get KEY                         the value alone; exit 1 and "absent" on err when missing
//   set KEY int|float|string VALUE  write and save
//   reset [--yes]                   delete every key (a broken save is moved aside instead);
//                                   without --yes only says what it would do
// `--save PATH` (or --save=PATH) may appear anywhere. `args` excludes "fortwave save".
// Only reset moves a broken save aside; the others say so and leave it.
// Returns the exit code: 0 done, 1 absent key or a save that cannot be opened,
// read or written, 2 wrong arguments (and reset without --yes).
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace fw
