// The scenario parser on arbitrary bytes: a scenario file is written by people
// outside the team, so any text gets a scenario or a reason, within bounded time,
// memory and stack, and never touches game state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fw::ScenarioParse parsed = fw::ParseScenarioText(text);
    // Exactly one of the two: a scenario ready to play, or what is wrong with the text.
    if (parsed.scenario.has_value() == !parsed.error.empty()) std::abort();
    return 0;
}
