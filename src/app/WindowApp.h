#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

// Runs `fortwave [play] ...` in a window. Returns nullopt, with the reason in
// `whyNot`, when no window can be had (no display, no GL 3.3, no font), so the
// caller can fall back to the headless loop; otherwise the exit status.
std::optional<int> RunWindowed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                               std::string& whyNot);

// Whether a command line asks to play (no command, or "play"), the only one that opens a window.
bool WantsWindow(const std::vector<std::string>& args);

} // namespace fw::app
