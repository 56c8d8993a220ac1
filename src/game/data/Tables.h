#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Task.h"
#include "engine/log/Log.h"
#include "game/data/JsonHelper.h"
#include "game/data/ManagerAsset.h"
#include "game/data/Records.h"
#include "game/data/TableLimits.h"

namespace fw {

// A string usable as a template argument, for the table addresses.
template <std::size_t N> struct TableAddress {
    char text[N];
    constexpr TableAddress(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// The one implementation behind every balance table. A table is loaded on
// first use and then kept for the whole run: lookups after the first load
// complete at once. `Key` is the lookup argument's type; where it is float and
// the key field an int, the field is compared as a float. `Filtered` offers
// `GetListData(int)`, the list of every row with a key.
template <class R, auto KeyField, class Key, TableAddress Address, bool Filtered> class TableAccessor {
public:
    using Record = R;
    using List = std::vector<R>;
    static constexpr std::string_view address = Address.View();

    // The whole cached list. The pointer stays valid for the run: the cache is
    // filled once and never changed while it holds rows.
    static Task<const List*> GetListData() {
        if (!cache.empty()) co_return &cache;
        std::string text = co_await ManagerAsset::LoadAssetAsync(std::string(address));
        std::string error;
        const std::string file = std::string(address) + ".json";
        auto rows = JsonHelper::GetJsonList<R>(text, file, &error);
        if (!rows) throw TaskError(error);
        // A value the game cannot play never reaches the cache: every caller of the
        // table sees the failed load, and a stage waiting for it does not start.
        if (auto problems = RangeProblems(*rows); !problems.empty()) {
            std::string message;
            for (const std::string& p : problems) {
                Log::Error(file + ": " + p);
                message += (message.empty() ? "" : "\n") + file + ": " + p;
            }
            throw TaskError(message);
        }
        // Two requests may have loaded at the same time; the first to finish
        // fills the cache, so pointers handed out earlier stay good.
        if (cache.empty()) cache = std::move(*rows);
        co_return &cache;
    }

    // The first row, in table order, whose key equals `key`; nullptr when none does.
    static Task<const R*> GetData(Key key) {
        const List* rows = co_await GetListData();
        for (const R& row : *rows)
            if (Matches(row, key)) co_return &row;
        co_return nullptr;
    }

    // A new list of every row whose key equals `key`, in table order.
    static Task<List> GetListData(int key) requires Filtered {
        const List* rows = co_await GetListData();
        List matching;
        for (const R& row : *rows)
            if (Matches(row, key)) matching.push_back(row);
        co_return matching;
    }

    static void ResetCache() { cache.clear(); }

protected:
    static inline List cache;

private:
    template <class K> static bool Matches(const R& row, K key) {
        using Field = std::remove_cvref_t<decltype(row.*KeyField)>;
        if constexpr (std::is_floating_point_v<K> || std::is_floating_point_v<Field>)
            return static_cast<float>(row.*KeyField) == static_cast<float>(key);
        else
            return row.*KeyField == key;
    }
};

// The seventeen tables. `name` is the accessor's own name, as tools print it;
// the list member is the cache under the name the game knows it by.

struct GunStats : TableAccessor<GunStatsData, &GunStatsData::id, int, "GunStats", false> {
    static constexpr std::string_view name = "GunStats";
    static inline List& listGunStats = cache;
};

struct ItemGunStats : TableAccessor<ItemGunData, &ItemGunData::id, int, "ItemGunStats", false> {
    static constexpr std::string_view name = "ItemGunStats";
    static inline List& listItemGunData = cache;
};

struct ItemSkinStats : TableAccessor<ItemSkinData, &ItemSkinData::id, int, "ItemSkinStats", false> {
    static constexpr std::string_view name = "ItemSkinStats";
    static inline List& listItemSkinData = cache;
};

struct EnemyStats : TableAccessor<EnemyStatsData, &EnemyStatsData::id, int, "EnemyStats", true> {
    static constexpr std::string_view name = "EnemyStats";
    static inline List& listEnemyStats = cache;
};

struct SpawnLogic : TableAccessor<SpawnLogicData, &SpawnLogicData::stage, int, "SpawnLogic", true> {
    static constexpr std::string_view name = "SpawnLogic";
    static inline List& listSpawnLogic = cache;
};

struct LogicSpawnSurvival
    : TableAccessor<LogicSpawnSurvivalData, &LogicSpawnSurvivalData::wave, int, "LogicSpawnSurvival", true> {
    static constexpr std::string_view name = "LogicSpawnSurvival";
    static inline List& listLogicSpawnSurvivalData = cache;
};

struct LogicSpawnArena : TableAccessor<LogicSpawnArenaData, &LogicSpawnArenaData::wave, int, "SpawnLogicArena", true> {
    static constexpr std::string_view name = "LogicSpawnArena";
    static inline List& listLogicSpawnData = cache;
};

struct UpgradeGunStats : TableAccessor<UpgradeGunData, &UpgradeGunData::level, int, "UpgradeGunStats", true> {
    static constexpr std::string_view name = "UpgradeGunStats";
    static inline List& listUpgradeGunDatas = cache;
};

struct UpgradeAIStats : TableAccessor<UpgradeAIData, &UpgradeAIData::level, int, "UpgradeAIStats", false> {
    static constexpr std::string_view name = "UpgradeAIStats";
    static inline List& listUpgradeAIData = cache;
};

struct UpgradePowerStats
    : TableAccessor<UpgradePowerData, &UpgradePowerData::level, float, "UpgradePowerStats", false> {
    static constexpr std::string_view name = "UpgradePowerStats";
    static inline List& listUpgradePowerData = cache;
};

struct UpgradeStats : TableAccessor<StatUpgradeData, &StatUpgradeData::level, int, "StatUpgrade", false> {
    static constexpr std::string_view name = "UpgradeStats";
    static inline List& listStatsPlayer = cache;
};

struct UpgradeTrapStats : TableAccessor<UpgradeTrapData, &UpgradeTrapData::level, float, "UpgradeTrapStats", false> {
    static constexpr std::string_view name = "UpgradeTrapStats";
    static inline List& listUpgradeTrapData = cache;
};

struct UpgradeTowerStats : TableAccessor<UpgradeTowerData, &UpgradeTowerData::id, float, "UpgradeTower", false> {
    static constexpr std::string_view name = "UpgradeTowerStats";
    static inline List& listUpgradeTower = cache;
};

struct LevelMaxUpgradeStats
    : TableAccessor<LevelMaxUpgradeData, &LevelMaxUpgradeData::theme, int, "LevelMaxUpgrade", false> {
    static constexpr std::string_view name = "LevelMaxUpgradeStats";
    static inline List& listLevelMaxUpgrade = cache;
};

struct DailyRewardStats : TableAccessor<DailyRewardData, &DailyRewardData::day, float, "DailyReward", false> {
    static constexpr std::string_view name = "DailyRewardStats";
    static inline List& listDailyRewardDatas = cache;
};

struct DailyMissionStats : TableAccessor<DailyMissionData, &DailyMissionData::id, float, "DailyTask", false> {
    static constexpr std::string_view name = "DailyMissionStats";
    static inline List& listDailyMissionDatas = cache;
};

struct AchievementsStats : TableAccessor<AchievemonetsData, &AchievemonetsData::id, float, "Achievements", false> {
    static constexpr std::string_view name = "AchievementsStats";
    static inline List& listAchievementData = cache;
};

// Calls `f(std::type_identity<Table>{})` for each table, in the order above.
template <class F> void ForEachTable(F&& f) {
    f(std::type_identity<GunStats>{});
    f(std::type_identity<ItemGunStats>{});
    f(std::type_identity<ItemSkinStats>{});
    f(std::type_identity<EnemyStats>{});
    f(std::type_identity<SpawnLogic>{});
    f(std::type_identity<LogicSpawnSurvival>{});
    f(std::type_identity<LogicSpawnArena>{});
    f(std::type_identity<UpgradeGunStats>{});
    f(std::type_identity<UpgradeAIStats>{});
    f(std::type_identity<UpgradePowerStats>{});
    f(std::type_identity<UpgradeStats>{});
    f(std::type_identity<UpgradeTrapStats>{});
    f(std::type_identity<UpgradeTowerStats>{});
    f(std::type_identity<LevelMaxUpgradeStats>{});
    f(std::type_identity<DailyRewardStats>{});
    f(std::type_identity<DailyMissionStats>{});
    f(std::type_identity<AchievementsStats>{});
}

inline constexpr int kTableCount = 17;

// Loads every table (at once when cached) and completes with the first refusal,
// "GunStats: GunStats.json: row 1 (id 1): range: ...", or an empty text when all
// seventeen hold values the game can play. A stage asks before it starts, since
// any of them may be read mid-stage (a purchase, a turret, the next wave).
inline Task<std::string> FirstUnplayableTable() {
    std::vector<Task<std::string>> loads;
    ForEachTable([&](auto table) {
        using Table = typename decltype(table)::type;
        loads.push_back([]() -> Task<std::string> {
            try {
                co_await Table::GetListData();
            } catch (const TaskError& e) {
                co_return std::string(Table::name) + ": " + e.what();
            }
            co_return std::string();
        }());
    });
    for (const auto& load : loads) {
        std::string problem = co_await load;
        if (!problem.empty()) co_return problem;
    }
    co_return std::string();
}

struct TableCaches {
    // Empties every cache, so the next request loads from the store again.
    // The game never does this; tests and the table checker do.
    static void ResetAllForTests() {
        ForEachTable([](auto table) { decltype(table)::type::ResetCache(); });
    }
};

} // namespace fw
