#pragma once

#include <array>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/data/Records.h"

namespace fw {

// The values the game can play. A value outside its field's span does not make a
// harder or easier stage, it breaks one: a reach of 1e15 metres overflows the
// physics broadphase, a turret with a million levels or a wave of a billion enemies
// stalls the frame, a price past 1e7 coins is beyond what a float wallet counts
// exactly. Key fields and the fields the table check compares with the scene
// (ids, kinds, statuses, gates) are left to that check.
struct FieldLimit {
    const char* field;
    double min;
    double max;
};

namespace table_limits {

inline constexpr double kPrice = 1e7;      // coins or gems; float wallets count whole values exactly below 2^24
inline constexpr double kReward = 1e6;     // coins or gems paid at once
inline constexpr double kHealth = 1e7;     // the stage-30 boss has 7000
inline constexpr double kDamage = 1e5;     // one hit; the largest health is 7000
inline constexpr double kSpeed = 20;       // metres a second; the fastest enemy walks 3
inline constexpr double kFireRating = 20;  // a rating of 20 already fires every frame
inline constexpr double kReach = 300;      // reach radius is range x 0.4: 120 m covers the 80 m ground corner to corner
inline constexpr double kSeconds = 3600;   // an hour-long wait is as good as never
inline constexpr double kCount = 1000;     // enemies of one row: each is a live object in one pool
inline constexpr double kLevel = 100;      // upgrade levels; each needs its price row
inline constexpr double kPercent = 1000;   // skin bonuses in percent
inline constexpr size_t kMaxElements = 100; // entries of an array field (turret levels, weapon lists)

} // namespace table_limits

template <class R> struct RecordLimits {
    static constexpr std::array<FieldLimit, 0> fields{};
};

#define FW_LIMITS(Record, ...)                                                                                         \
    template <> struct RecordLimits<Record> {                                                                          \
        static constexpr FieldLimit fields[] = {__VA_ARGS__};                                                          \
    }

namespace tl = table_limits;
FW_LIMITS(GunStatsData, {"damage", 0, tl::kDamage}, {"fireRate", 0, tl::kFireRating}, {"range", 0, tl::kReach}, {"AOE", 0, tl::kReach});
FW_LIMITS(ItemGunData, {"price", 0, tl::kPrice});
FW_LIMITS(ItemSkinData, {"price", 0, tl::kPrice}, {"damage", 0, tl::kPercent}, {"firerate", 0, tl::kPercent},
          {"speed", 0, tl::kPercent}, {"health", 0, tl::kHealth});
FW_LIMITS(EnemyStatsData, {"hp", 0, tl::kHealth}, {"damage", 0, tl::kDamage}, {"speed", 0, tl::kSpeed});
FW_LIMITS(SpawnLogicData, {"enemyAmount", 0, tl::kCount}, {"time", 0, tl::kSeconds}, {"spawnDelay", 0, tl::kSeconds},
          {"coinReward", 0, tl::kReward}, {"gemRewad", 0, tl::kReward}, {"coinRewardFix", 0, tl::kReward}, {"health", 0, tl::kHealth},
          {"damage", 0, tl::kDamage}, {"speed", 0, tl::kSpeed}, {"coin", 0, tl::kReward}, {"gem", 0, tl::kReward});
FW_LIMITS(LogicSpawnSurvivalData, {"amount", 0, tl::kCount}, {"timeStart", 0, tl::kSeconds}, {"timeDelayMin", 0, tl::kSeconds},
          {"timeDelayMax", 0, tl::kSeconds}, {"rewardCoin", 0, tl::kReward}, {"rewardGem", 0, tl::kReward},
          {"health", 0, tl::kHealth}, {"speed", 0, tl::kSpeed}, {"damage", 0, tl::kDamage});
FW_LIMITS(LogicSpawnArenaData, {"amount", 0, tl::kCount}, {"timeStart", 0, tl::kSeconds}, {"timeDelayMin", 0, tl::kSeconds},
          {"timeDelaymax", 0, tl::kSeconds}, {"rewardCoin", 0, tl::kReward}, {"rewardGem", 0, tl::kReward},
          {"health", 0, tl::kHealth}, {"damage", 0, tl::kDamage}, {"speed", 0, tl::kSpeed});
FW_LIMITS(UpgradeGunData, {"damage", 0, tl::kPrice}, {"fireRate", 0, tl::kPrice});
FW_LIMITS(UpgradeAIData, {"damage", 0, tl::kPrice}, {"fireRate", 0, tl::kPrice});
FW_LIMITS(UpgradePowerData, {"health", 0, tl::kPrice}, {"speed", 0, tl::kPrice});
FW_LIMITS(StatUpgradeData, {"damage", 0, tl::kDamage}, {"fireRate", 0, tl::kFireRating}, {"coinUpDamage", 0, tl::kPrice},
          {"coinUpFireRate", 0, tl::kPrice});
FW_LIMITS(UpgradeTrapData, {"spike", 0, tl::kPrice}, {"door", 0, tl::kPrice});
FW_LIMITS(UpgradeTowerData, {"cost", 0, tl::kPrice}, {"damage", 0, tl::kDamage}, {"fireRate", 0, tl::kFireRating});
FW_LIMITS(LevelMaxUpgradeData, {"damage", 0, tl::kLevel}, {"firerate", 0, tl::kLevel});
FW_LIMITS(DailyRewardData, {"coin", 0, tl::kReward}, {"gem", 0, tl::kReward});
FW_LIMITS(DailyMissionData, {"amout", 0, tl::kPrice}, {"coin", 0, tl::kReward}, {"gem", 0, tl::kReward});
FW_LIMITS(AchievemonetsData, {"amout", 0, tl::kPrice}, {"coin", 0, tl::kReward}, {"gem", 0, tl::kReward});

#undef FW_LIMITS

namespace table_limits {

inline std::string Number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

inline const FieldLimit* LimitOf(const auto& limits, std::string_view field) {
    for (const FieldLimit& l : limits)
        if (field == l.field) return &l;
    return nullptr;
}

// Whole-number fields print every digit: "2147483647", not "2.14748e+09".
template <class V>
void CheckValue(V v, const FieldLimit& l, const std::string& where, std::vector<std::string>& out) {
    const double d = static_cast<double>(v);
    if (!(d >= l.min && d <= l.max))
        out.push_back(where + ": " + (std::is_integral_v<V> ? std::to_string(v) : Number(d)) + ", must be from " +
                      Number(l.min) + " to " + Number(l.max));
}

} // namespace table_limits

// Every value outside its span, one line each ("row 1 (id 1): range: 1e+15, must
// be from 0 to 300"), at most `cap` lines: the last one then counts the rest.
template <class R> std::vector<std::string> RangeProblems(const std::vector<R>& rows, size_t cap = 20) {
    using namespace table_limits;
    std::vector<std::string> found;
    size_t more = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> row;
        const auto& keyField = std::get<0>(RecordInfo<R>::fields);
        const std::string name = "row " + std::to_string(i + 1) + " (" + keyField.key + " " +
                                 Number(static_cast<double>(rows[i].*(keyField.member))) + "): ";
        std::apply(
            [&](const auto&... field) {
                auto checkOne = [&](const auto& f) {
                    const FieldLimit* limit = LimitOf(RecordLimits<R>::fields, f.key);
                    if (!limit) return;
                    const auto& value = rows[i].*(f.member);
                    using V = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_arithmetic_v<V>) {
                        CheckValue(value, *limit, name + f.key, row);
                    } else {
                        if (value.size() > kMaxElements)
                            row.push_back(name + f.key + ": " + std::to_string(value.size()) +
                                          " entries, at most " + std::to_string(kMaxElements));
                        // One line per field is enough to find the fault.
                        for (size_t e = 0; e < value.size(); ++e) {
                            size_t before = row.size();
                            CheckValue(value[e], *limit,
                                       name + f.key + " entry " + std::to_string(e), row);
                            if (row.size() != before) break;
                        }
                    }
                };
                (checkOne(field), ...);
            },
            RecordInfo<R>::fields);
        for (auto& line : row) {
            if (found.size() < cap)
                found.push_back(std::move(line));
            else
                ++more;
        }
    }
    if (more > 0) found.push_back("and " + std::to_string(more) + " more values out of range");
    return found;
}

} // namespace fw
