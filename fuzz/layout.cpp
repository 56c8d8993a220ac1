// The stored base layout's parser on arbitrary bytes. Whatever it accepts must
// hold what the rooms rely on (a price of at least 1, a deposit within it, side
// variants the scene has) and must read back the same from its own text, since
// the game stores what it parsed and parses it again at the next launch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/base/BaseData.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

void CheckShape(const fw::BaseDataList& layout) {
    for (const auto& room : layout.baseDataList) {
        for (int side : {room.top, room.bot, room.left, room.right}) Require(side >= 0 && side <= 3);
        for (const auto& spot : room.listDoorUpdate.listDoorUpdate) {
            Require(spot.goldToUpdateTotal >= 1);
            Require(spot.goldToUpdateCurrent >= 0 && spot.goldToUpdateCurrent <= spot.goldToUpdateTotal);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto layout = fw::ParseBaseDataList(text, &error);
    if (!layout) {
        Require(!error.empty());
        return 0;
    }
    CheckShape(*layout);
    const std::string stored = fw::ToJson(*layout);
    auto again = fw::ParseBaseDataList(stored, &error);
    Require(again.has_value());
    Require(fw::ToJson(*again) == stored);
    return 0;
}
