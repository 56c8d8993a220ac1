/*
 * Defines the plain row types of the balance tables and, for each, a RecordInfo that lists its
 * fields as pairs of JSON key and member pointer. Code that handles records can walk those pairs
 * at compile time instead of knowing each type. A new field therefore needs two edits: the member
 * in the struct and an FW_FIELD entry in its FW_RECORD line. Members start at zero or empty, which
 * is the value a row keeps for whatever is not filled in.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

// The balance records. Field names are the JSON keys of the table assets,
// letter for letter, misspellings included: renaming one silently zeroes the
// value in every existing table.

namespace fw {

// TableCheck wants each id from 1 to 20 once, with damage and range above 0; it accepts a fireRate
// or AOE of 0.
struct GunStatsData {
    int32_t id = 0;
    float damage = 0;
    float fireRate = 0;
    float range = 0;
    float AOE = 0;
};

// The status codes are shared with ItemSkinData: 0 is equipped, 3 is for sale and needs a price, 4
// is unlocked by a video.
struct ItemGunData {
    int32_t id = 0;
    std::string name;
    int32_t status = 0;
    float price = 0;
};

// Ids count from 0 here, unlike the weapons. The key is firerate in lower case, while GunStatsData
// spells it fireRate.
struct ItemSkinData {
    int32_t id = 0;
    std::string name;
    int32_t status = 0;
    std::string decription;
    float price = 0;
    float damage = 0;
    float firerate = 0;
    float speed = 0;
    float health = 0;
};

// The id is the enemy kind of PoolEnemy, counted from 1.
struct EnemyStatsData {
    int32_t id = 0;
    std::string name;
    float hp = 0;
    float damage = 0;
    float speed = 0;
};

// Several rows may share a stage; the check adds up their enemyAmount, and the sum must be above
// 0.
struct SpawnLogicData {
    int32_t stage = 0;
    int32_t wave = 0;
    int32_t enemyID = 0;
    int32_t enemyAmount = 0;
    float time = 0;
    float spawnDelay = 0;
    float coinReward = 0;
    float gemRewad = 0;
    float coinRewardFix = 0;
    float health = 0;
    float damage = 0;
    float speed = 0;
    float coin = 0;
    float gem = 0;
};

// The direction counts from 0, so four sides are 0 to 3. Note enemyId here against enemyID in the
// other two wave records.
struct LogicSpawnSurvivalData {
    int32_t wave = 0;
    int32_t direction = 0;
    int32_t enemyId = 0;
    int32_t amount = 0;
    float timeStart = 0;
    float timeDelayMin = 0;
    float timeDelayMax = 0;
    float rewardCoin = 0;
    float rewardGem = 0;
    float health = 0;
    float speed = 0;
    float damage = 0;
};

// The doorID counts from 1, unlike the survival direction, and the upper delay is spelled
// timeDelaymax.
struct LogicSpawnArenaData {
    int32_t wave = 0;
    int32_t doorID = 0;
    int32_t enemyID = 0;
    int32_t amount = 0;
    float timeStart = 0;
    float timeDelayMin = 0;
    float timeDelaymax = 0;
    float rewardCoin = 0;
    float rewardGem = 0;
    float health = 0;
    float damage = 0;
    float speed = 0;
};

// The damage and fireRate values are the prices of upgrading those stats at this level, not the
// stats themselves.
struct UpgradeGunData {
    int32_t level = 0;
    float damage = 0;
    float fireRate = 0;
};

// Has the same members as UpgradeGunData but stays a type of its own, because RecordInfo is chosen
// by type.
struct UpgradeAIData {
    int32_t level = 0;
    float damage = 0;
    float fireRate = 0;
};

// The level is a float in this record and in UpgradeTrapData, which is why the key checks compare
// keys as floats.
struct UpgradePowerData {
    float level = 0;
    float health = 0;
    float speed = 0;
};

struct StatUpgradeData {
    int32_t level = 0;
    float damage = 0;
    float fireRate = 0;
    float coinUpDamage = 0;
    float coinUpFireRate = 0;
};

// Both spike and door are prices, and both must be above 0 in each row.
struct UpgradeTrapData {
    float level = 0;
    float spike = 0;
    float door = 0;
};

// The three lists run in parallel, one entry per level. The damage and fireRate lists may be
// longer than cost but not shorter. Turrets find their row by position, so the row at index 0 must
// have id 1.
struct UpgradeTowerData {
    int32_t id = 0;
    std::vector<float> cost;
    std::vector<float> damage;
    std::vector<float> fireRate;
};

// Upgrade limits for one theme. The highest limit over all rows decides how many levels
// UpgradeGunData must cover.
struct LevelMaxUpgradeData {
    int32_t theme = 0;
    int32_t damage = 0;
    int32_t firerate = 0;
};

// A gem value of 0 means that the day pays a weapon, so the gun list must then name at least one
// id.
struct DailyRewardData {
    int32_t day = 0;
    float coin = 0;
    float gem = 0;
    std::vector<int32_t> gun;
};

// A coin value of 0 means that the gems are paid instead, so gem must then be above 0.
struct DailyMissionData {
    int32_t id = 0;
    std::string text;
    float amout = 0;
    float coin = 0;
    float gem = 0;
};

struct AchievemonetsData {
    int32_t id = 0;
    std::string text;
    float amout = 0;
    float coin = 0;
    float gem = 0;
};

// What the JSON reader needs to know of a record: the type's name (it is the
// error text when a table does not parse) and its fields by key.
template <class R> struct RecordInfo;

// F is deduced per member and differs between int32_t, float, std::string and vectors. This is why
// the fields sit in a tuple and not in an array.
template <class R, class F> struct RecordField {
    const char* key;
    F R::*member;
};

// FW_FIELD(GunStatsData, id) becomes a RecordField holding the key "id" and &GunStatsData::id. The
// key is made from the member's name, so the two cannot drift apart.
#define FW_FIELD(Record, member)                                                                                       \
    RecordField<Record, decltype(Record::member)> {                                                                    \
#member, &Record::member                                                                                       \
    }
// The field list is variadic because its entries are separated by commas. A record type without
// such a line has only the declared, undefined RecordInfo, so using it there stops the build.
#define FW_RECORD(Record, ...)                                                                                         \
    template <> struct RecordInfo<Record> {                                                                            \
        static constexpr const char* name = #Record;                                                                   \
        static constexpr auto fields = std::make_tuple(__VA_ARGS__);                                                   \
    }

// A member missing from its line still compiles but is absent from fields, so compare struct and
// line when changing either.
FW_RECORD(GunStatsData, FW_FIELD(GunStatsData, id), FW_FIELD(GunStatsData, damage), FW_FIELD(GunStatsData, fireRate),
          FW_FIELD(GunStatsData, range), FW_FIELD(GunStatsData, AOE));
FW_RECORD(ItemGunData, FW_FIELD(ItemGunData, id), FW_FIELD(ItemGunData, name), FW_FIELD(ItemGunData, status),
          FW_FIELD(ItemGunData, price));
FW_RECORD(ItemSkinData, FW_FIELD(ItemSkinData, id), FW_FIELD(ItemSkinData, name), FW_FIELD(ItemSkinData, status),
          FW_FIELD(ItemSkinData, decription), FW_FIELD(ItemSkinData, price), FW_FIELD(ItemSkinData, damage),
          FW_FIELD(ItemSkinData, firerate), FW_FIELD(ItemSkinData, speed), FW_FIELD(ItemSkinData, health));
FW_RECORD(EnemyStatsData, FW_FIELD(EnemyStatsData, id), FW_FIELD(EnemyStatsData, name), FW_FIELD(EnemyStatsData, hp),
          FW_FIELD(EnemyStatsData, damage), FW_FIELD(EnemyStatsData, speed));
FW_RECORD(SpawnLogicData, FW_FIELD(SpawnLogicData, stage), FW_FIELD(SpawnLogicData, wave),
          FW_FIELD(SpawnLogicData, enemyID), FW_FIELD(SpawnLogicData, enemyAmount), FW_FIELD(SpawnLogicData, time),
          FW_FIELD(SpawnLogicData, spawnDelay), FW_FIELD(SpawnLogicData, coinReward),
          FW_FIELD(SpawnLogicData, gemRewad), FW_FIELD(SpawnLogicData, coinRewardFix), FW_FIELD(SpawnLogicData, health),
          FW_FIELD(SpawnLogicData, damage), FW_FIELD(SpawnLogicData, speed), FW_FIELD(SpawnLogicData, coin),
          FW_FIELD(SpawnLogicData, gem));
FW_RECORD(LogicSpawnSurvivalData, FW_FIELD(LogicSpawnSurvivalData, wave), FW_FIELD(LogicSpawnSurvivalData, direction),
          FW_FIELD(LogicSpawnSurvivalData, enemyId), FW_FIELD(LogicSpawnSurvivalData, amount),
          FW_FIELD(LogicSpawnSurvivalData, timeStart), FW_FIELD(LogicSpawnSurvivalData, timeDelayMin),
          FW_FIELD(LogicSpawnSurvivalData, timeDelayMax), FW_FIELD(LogicSpawnSurvivalData, rewardCoin),
          FW_FIELD(LogicSpawnSurvivalData, rewardGem), FW_FIELD(LogicSpawnSurvivalData, health),
          FW_FIELD(LogicSpawnSurvivalData, speed), FW_FIELD(LogicSpawnSurvivalData, damage));
FW_RECORD(LogicSpawnArenaData, FW_FIELD(LogicSpawnArenaData, wave), FW_FIELD(LogicSpawnArenaData, doorID),
          FW_FIELD(LogicSpawnArenaData, enemyID), FW_FIELD(LogicSpawnArenaData, amount),
          FW_FIELD(LogicSpawnArenaData, timeStart), FW_FIELD(LogicSpawnArenaData, timeDelayMin),
          FW_FIELD(LogicSpawnArenaData, timeDelaymax), FW_FIELD(LogicSpawnArenaData, rewardCoin),
          FW_FIELD(LogicSpawnArenaData, rewardGem), FW_FIELD(LogicSpawnArenaData, health),
          FW_FIELD(LogicSpawnArenaData, damage), FW_FIELD(LogicSpawnArenaData, speed));
FW_RECORD(UpgradeGunData, FW_FIELD(UpgradeGunData, level), FW_FIELD(UpgradeGunData, damage),
          FW_FIELD(UpgradeGunData, fireRate));
FW_RECORD(UpgradeAIData, FW_FIELD(UpgradeAIData, level), FW_FIELD(UpgradeAIData, damage),
          FW_FIELD(UpgradeAIData, fireRate));
FW_RECORD(UpgradePowerData, FW_FIELD(UpgradePowerData, level), FW_FIELD(UpgradePowerData, health),
          FW_FIELD(UpgradePowerData, speed));
FW_RECORD(StatUpgradeData, FW_FIELD(StatUpgradeData, level), FW_FIELD(StatUpgradeData, damage),
          FW_FIELD(StatUpgradeData, fireRate), FW_FIELD(StatUpgradeData, coinUpDamage),
          FW_FIELD(StatUpgradeData, coinUpFireRate));
FW_RECORD(UpgradeTrapData, FW_FIELD(UpgradeTrapData, level), FW_FIELD(UpgradeTrapData, spike),
          FW_FIELD(UpgradeTrapData, door));
FW_RECORD(UpgradeTowerData, FW_FIELD(UpgradeTowerData, id), FW_FIELD(UpgradeTowerData, cost),
          FW_FIELD(UpgradeTowerData, damage), FW_FIELD(UpgradeTowerData, fireRate));
FW_RECORD(LevelMaxUpgradeData, FW_FIELD(LevelMaxUpgradeData, theme), FW_FIELD(LevelMaxUpgradeData, damage),
          FW_FIELD(LevelMaxUpgradeData, firerate));
FW_RECORD(DailyRewardData, FW_FIELD(DailyRewardData, day), FW_FIELD(DailyRewardData, coin),
          FW_FIELD(DailyRewardData, gem), FW_FIELD(DailyRewardData, gun));
FW_RECORD(DailyMissionData, FW_FIELD(DailyMissionData, id), FW_FIELD(DailyMissionData, text),
          FW_FIELD(DailyMissionData, amout), FW_FIELD(DailyMissionData, coin), FW_FIELD(DailyMissionData, gem));
FW_RECORD(AchievemonetsData, FW_FIELD(AchievemonetsData, id), FW_FIELD(AchievemonetsData, text),
          FW_FIELD(AchievemonetsData, amout), FW_FIELD(AchievemonetsData, coin), FW_FIELD(AchievemonetsData, gem));

#undef FW_RECORD
#undef FW_FIELD

} // namespace fw
