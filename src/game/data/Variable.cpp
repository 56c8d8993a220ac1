/*
 * Both key lookups share one bounds-checked template, which takes each list's length from its
 * array type.
 */
#include "game/data/Variable.h"

namespace fw::Variable {
namespace {

template <size_t N> std::optional<std::string> Entry(const std::array<const char*, N>& list, int id) {
    // Id 0 must stop here, since subtracting 1 as size_t would wrap to a huge index.
    if (id < 1 || static_cast<size_t>(id) > N) return std::nullopt;
    return std::string(list[static_cast<size_t>(id) - 1]);
}

} // namespace

std::optional<std::string> MissionDailyKey(int id) { return Entry(listMissionDaily, id); }
std::optional<std::string> AchievementKey(int id) { return Entry(listAchievement, id); }

} // namespace fw::Variable
