#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fw::app {

// Runs one command line of the fortwave program; returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The value of `play --seed S`: a whole number of 0 or more; nullopt for anything else.
std::optional<uint64_t> ParsePlaySeed(const std::string& text);
// Seeds the one random source for a play session: with `seed` when given, otherwise
// with a fresh one from the system, so launches differ. The seed is logged either way,
// and `play --seed S` replays that session's draws. Returns the seed.
uint64_t SeedPlay(std::optional<uint64_t> seed);

} // namespace fw::app
