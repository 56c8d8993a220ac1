/*
 * Loads the balance tables, tests their rows against fixed limits and against each other, and
 * writes one line per problem to the given stream. CheckTables loads all tables into Loaded before
 * the first check runs, because some checks read a second table: waves look up enemies, weapon
 * prices depend on the upgrade limits, and daily rewards look up shop prices. Each check writes
 * through a Report, whose problem count decides whether the table passes. A table that fails to
 * load keeps a null pointer, counts as failed, and is left out of the comparisons that would need
 * it.
 */
#include "game/data/TableCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/Tables.h"

namespace fw {
namespace {

// Scene facts the tables must agree with.
constexpr int kWeaponCount = 20; // gun ids 1..20
// Ids start at 0, so the last valid one is kSkinCount - 1.
constexpr int kSkinCount = 14;   // skin ids 0..13
constexpr int kEnemyKinds = 10;  // enemy pool kinds 1..10
// CheckStages has this limit written out in its message text, so change both together.
constexpr int kStageCount = 50;
// Also sets how many price levels are needed: 3 worlds give 4 ally and power levels and 7 trap
// levels.
constexpr int kWorldCount = 3;
constexpr int kSurvivalWaves = 7; // waves after 7 repeat wave 7
// Directions count from 0, so 4 sides allow 0 to 3.
constexpr int kSurvivalSides = 4; // spawn anchors of the survival field
constexpr int kArenaWaves = 5;
// Doors count from 1, so 3 gates allow 1 to 3.
constexpr int kArenaGates = 3;
constexpr int kDailyMissionKeys = 8;
constexpr int kAchievementKeys = 9;
// The message about a short calendar spells out the 7 as well.
constexpr int kCalendarDays = 7;

// Wraps a float so that it prints the same whatever precision or number format the output stream
// was set to.
struct Number {
    float value;
};
std::ostream& operator<<(std::ostream& out, Number n) {
    // A fresh stream has the default format with six significant digits, so 1.0 prints as 1 and
    // 0.5 as 0.5.
    std::ostringstream text;
    text << n.value;
    return out << text.str();
}

// Collects the problems of one table; every line names the table.
class Report {
public:
    // Keeps a reference and a view, so both the stream and the table name must outlive the report.
    Report(std::ostream& out, std::string_view table) : out_(out), table_(table) {}

    // `row` counts from 1 in file order.
    std::ostream& Row(size_t row, std::string_view key, float keyValue, std::string_view field) {
        // The problem is counted as soon as the line is begun. Call this only for a real problem,
        // and finish the line with the reason and a line break.
        ++problems_;
        // For row 3 with id 3 the line begins with the table name and then "row 3 (id 3) damage:
        // ".
        return out_ << table_ << " row " << row << " (" << key << " " << Number{keyValue} << ") " << field << ": ";
    }
    // For problems that belong to no single row, such as a missing key; the same rule for ending
    // the line applies.
    std::ostream& Table() {
        ++problems_;
        return out_ << table_ << ": ";
    }
    bool Ok() const { return problems_ == 0; }

private:
    std::ostream& out_;
    std::string_view table_;
    int problems_ = 0;
};

template <class R> using Rows = std::vector<R>;

// Pointers to the loaded lists, which this code neither changes nor frees. A null pointer means
// that the load failed, so a check that reads a table other than its own must test for it.
struct Loaded {
    const Rows<GunStatsData>* guns = nullptr;
    const Rows<ItemGunData>* shopGuns = nullptr;
    const Rows<ItemSkinData>* skins = nullptr;
    const Rows<EnemyStatsData>* enemies = nullptr;
    const Rows<SpawnLogicData>* stages = nullptr;
    const Rows<LogicSpawnSurvivalData>* survival = nullptr;
    const Rows<LogicSpawnArenaData>* arena = nullptr;
    const Rows<UpgradeGunData>* upgradeGun = nullptr;
    const Rows<UpgradeAIData>* upgradeAI = nullptr;
    const Rows<UpgradePowerData>* upgradePower = nullptr;
    const Rows<StatUpgradeData>* statUpgrade = nullptr;
    const Rows<UpgradeTrapData>* upgradeTrap = nullptr;
    const Rows<UpgradeTowerData>* towers = nullptr;
    const Rows<LevelMaxUpgradeData>* levelMax = nullptr;
    const Rows<DailyRewardData>* daily = nullptr;
    const Rows<DailyMissionData>* missions = nullptr;
    const Rows<AchievemonetsData>* achievements = nullptr;
    // The ids found in the enemy table, filled between loading and checking. It holds what the
    // table has, not the range 1 to 10.
    std::set<int> enemyKinds;
};

// Every key in [first, last] has a row, and no key has two: the lookups
// answer with the first row, so a second one is dead data at best. A run of
// missing keys is one problem and one line.
template <class R, class F>
void RequireKeys(Report& report, const Rows<R>& rows, std::string_view key, F keyOf, int first, int last) {
    // Maps each key to the first row that has it. Float serves both the int and the float key
    // fields, and it is exact for whole numbers up to 16777216.
    std::map<float, size_t> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        float k = static_cast<float>(keyOf(rows[i]));
        // emplace leaves an existing entry alone, so a third copy of a key is also reported
        // against the first row.
        auto [it, fresh] = seen.emplace(k, i + 1);
        if (!fresh) report.Row(i + 1, key, k, key) << "repeats row " << it->second << "\n";
    }
    auto missing = [&](int64_t from, int64_t to) {
        if (from == to)
            report.Table() << "no row for " << key << " " << from << "\n";
        else
            report.Table() << "no rows for " << key << " " << from << " to " << to << "\n";
    };
    // Walks the gaps between the keys present, not every key of the span: the
    // span's end comes from a table too, and 64-bit steps cannot wrap at INT_MAX.
    int64_t next = first;
    // The map is sorted, so one pass finds the gaps. For 1 to 7 with keys 1, 2 and 5: next is 3
    // after key 2, key 5 reports 3 to 4 and sets next to 6, and the test after the loop reports 6
    // to 7.
    for (const auto& [k, row] : seen) {
        // Fractional keys and keys outside the span fill no gap. They are skipped without a line;
        // KeysWithin reports them for the tables that call it.
        if (k != std::floor(k) || k < static_cast<float>(next) || k > static_cast<float>(last)) continue;
        const auto whole = static_cast<int64_t>(k);
        if (whole > next) missing(next, whole - 1);
        next = whole + 1;
    }
    // Covers the tail, and also an empty table: next is then still first, so the whole span comes
    // out as one line.
    if (next <= last) missing(next, last);
}

// Keys that must stay inside [first, last] (the preference-key lists, the pool kinds).
template <class R, class F>
void KeysWithin(Report& report, const Rows<R>& rows, std::string_view key, F keyOf, int first, int last) {
    for (size_t i = 0; i < rows.size(); ++i) {
        float k = static_cast<float>(keyOf(rows[i]));
        // The range tests come first, so the conversion to int only sees values that fit. 2.5
        // passes the range 1 to 20 but differs from 2 and is reported.
        if (k < static_cast<float>(first) || k > static_cast<float>(last) || k != static_cast<float>(int(k)))
            report.Row(i + 1, key, k, key) << "must be a whole number from " << first << " to " << last << "\n";
    }
}

void Positive(Report& report, size_t row, std::string_view key, float keyValue, std::string_view field, float v) {
    // Written as a negated comparison so that a NaN is reported too; v <= 0 would let it pass.
    if (!(v > 0)) report.Row(row, key, keyValue, field) << Number{v} << ", must be above 0\n";
}

// Exactly one item starts equipped (0): the one a new player holds.
void Status(Report& report, size_t row, std::string_view key, float keyValue, int status, bool isDefault) {
    // The branches exclude each other, so a row gets at most one status line. Code 4 is accepted
    // here; skins refuse it in SkinNotForVideo.
    if (status < 0 || status > 4)
        report.Row(row, key, keyValue, "status") << status << ", must be 0 to 4\n";
    else if (isDefault && status != 0)
        report.Row(row, key, keyValue, "status") << status << ", the default item must start equipped (0)\n";
    else if (!isDefault && status == 0)
        report.Row(row, key, keyValue, "status") << "0, only the default item starts equipped\n";
}

// Without an enemy table there is nothing to compare with; its own failure
// has been reported already.
void EnemyNamed(Report& report, const Loaded& t, size_t row, std::string_view key, float keyValue,
                std::string_view field, int kind) {
    if (t.enemies && !t.enemyKinds.count(kind))
        report.Row(row, key, keyValue, field) << kind << " has no EnemyStats row\n";
}

// The wave tables of the two modes share their checks.
template <class R, class Door, class Enemy, class DelayMax>
void CheckModeWaves(Report& report, const Loaded& t, const Rows<R>& rows, int waves, std::string_view doorField,
                    Door doorOf, int doorFirst, int doorLast, std::string_view enemyField, Enemy enemyOf,
                    std::string_view delayMaxField, DelayMax delayMaxOf) {
    // Sums are kept in 64 bits, since several int32_t amounts together could overflow 32.
    std::map<int, int64_t> perWave;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The fields that both records spell alike are read directly. Those with different names,
        // such as enemyId and enemyID, come in as accessors plus the exact key to print.
        const R& r = rows[i];
        size_t n = i + 1;
        float w = static_cast<float>(r.wave);
        // A wrong wave does not end the row's checks, so one run shows all its problems.
        if (r.wave < 1 || r.wave > waves) report.Row(n, "wave", w, "wave") << "must be 1 to " << waves << "\n";
        int door = doorOf(r);
        if (door < doorFirst || door > doorLast)
            report.Row(n, "wave", w, doorField) << door << ", must be " << doorFirst << " to " << doorLast << "\n";
        EnemyNamed(report, t, n, "wave", w, enemyField, enemyOf(r));
        // Equal delays are fine: 2 and 2 pass, while a minimum of 2 with a maximum of 1.5 is
        // reported.
        if (delayMaxOf(r) < r.timeDelayMin)
            report.Row(n, "wave", w, delayMaxField) << Number{delayMaxOf(r)} << ", below timeDelayMin\n";
        Positive(report, n, "wave", w, "health", r.health);
        Positive(report, n, "wave", w, "speed", r.speed);
        // Amounts add up per wave, so a row with 0 passes if another row of that wave brings
        // enemies. Rows with a wave outside the range land under keys that the loop below does not
        // read, and a wave without rows reads as 0.
        perWave[r.wave] += r.amount;
    }
    // A wave without enemies never ends.
    for (int w = 1; w <= waves; ++w)
        if (perWave[w] <= 0) report.Table() << "wave " << w << " has no enemies\n";
}

// RequireKeys finds gaps and repeats, KeysWithin finds strays; a table that passes both has each
// id from 1 to 20 exactly once. The other id tables use the same pair.
void CheckGuns(Report& report, const Loaded& t) {
    const auto& rows = *t.guns;
    RequireKeys(
        report, rows, "id", [](auto& r) { return r.id; }, 1, kWeaponCount);
    KeysWithin(
        report, rows, "id", [](auto& r) { return r.id; }, 1, kWeaponCount);
    for (size_t i = 0; i < rows.size(); ++i) {
        float k = static_cast<float>(rows[i].id);
        Positive(report, i + 1, "id", k, "damage", rows[i].damage);
        Positive(report, i + 1, "id", k, "range", rows[i].range);
    }
}

void CheckShopGuns(Report& report, const Loaded& t) {
    const auto& rows = *t.shopGuns;
    RequireKeys(
        report, rows, "id", [](auto& r) { return r.id; }, 1, kWeaponCount);
    KeysWithin(
        report, rows, "id", [](auto& r) { return r.id; }, 1, kWeaponCount);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        float k = static_cast<float>(r.id);
        // Weapon 1 is what a new player holds ("IdGunCurrent" defaults to 1).
        Status(report, i + 1, "id", k, r.status, r.id == 1);
        // The price matters here only for status 3. Weapons given as daily rewards have their
        // price tested in CheckDailyRewards.
        if (r.status == 3 && !(r.price > 0)) report.Row(i + 1, "id", k, "price") << "a weapon for sale needs a price\n";
        if (r.name.empty()) report.Row(i + 1, "id", k, "name") << "empty\n";
    }
}

// A skin slot has no video action and nothing else moves a skin off 4: such a skin could never be had.
void SkinNotForVideo(Report& report, size_t row, float id, int status) {
    // Runs in addition to Status, which accepts 4 for weapons and skins alike.
    if (status == 4) report.Row(row, "id", id, "status") << "4, a skin cannot be unlocked by a video\n";
}

// Follows the weapon shop's rules, but with ids from 0 to 13 and without the video status.
void CheckSkins(Report& report, const Loaded& t) {
    const auto& rows = *t.skins;
    RequireKeys(
        report, rows, "id", [](auto& r) { return r.id; }, 0, kSkinCount - 1);
    KeysWithin(
        report, rows, "id", [](auto& r) { return r.id; }, 0, kSkinCount - 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        float k = static_cast<float>(r.id);
        // Skin 0 is what a new player wears ("SkinCurrent" defaults to 0).
        Status(report, i + 1, "id", k, r.status, r.id == 0);
        SkinNotForVideo(report, i + 1, k, r.status);
        if (r.status == 3 && !(r.price > 0)) report.Row(i + 1, "id", k, "price") << "a skin for sale needs a price\n";
        if (r.name.empty()) report.Row(i + 1, "id", k, "name") << "empty\n";
    }
}

// The ids must match the pool's kinds, 1 to 10. Only hp and speed must be above 0; damage is not
// tested.
void CheckEnemies(Report& report, const Loaded& t) {
    const auto& rows = *t.enemies;
    RequireKeys(
        report, rows, "id", [](auto& r) { return r.id; }, 1, kEnemyKinds);
    KeysWithin(
        report, rows, "id", [](auto& r) { return r.id; }, 1, kEnemyKinds);
    for (size_t i = 0; i < rows.size(); ++i) {
        float k = static_cast<float>(rows[i].id);
        Positive(report, i + 1, "id", k, "hp", rows[i].hp);
        Positive(report, i + 1, "id", k, "speed", rows[i].speed);
    }
}

void CheckStages(Report& report, const Loaded& t) {
    const auto& rows = *t.stages;
    // Summed in 64 bits for the same reason as in CheckModeWaves. Here a stage spans many rows,
    // and a single row with no enemies is allowed.
    std::map<int, int64_t> enemiesPerStage;
    std::set<int> seen;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        size_t n = i + 1;
        float s = static_cast<float>(r.stage);
        if (r.stage < 1 || r.stage > kStageCount) report.Row(n, "stage", s, "stage") << "must be 1 to 50\n";
        bool first = seen.insert(r.stage).second;
        if (first) {
        }
        EnemyNamed(report, t, n, "stage", s, "enemyID", r.enemyID);
        Positive(report, n, "stage", s, "health", r.health);
        Positive(report, n, "stage", s, "speed", r.speed);
        enemiesPerStage[r.stage] += r.enemyAmount;
    }
    // A stage with no enemy can never be won.
    for (int s = 1; s <= kStageCount; ++s) {
        // Telling the two cases apart gives the more useful message: a stage without any row, or
        // one whose rows add up to nothing.
        if (!seen.count(s))
            report.Table() << "no row for stage " << s << "\n";
        else if (enemiesPerStage[s] <= 0)
            report.Table() << "stage " << s << " has no enemies\n";
    }
}

// Sides count from 0, so the upper bound is kSurvivalSides - 1.
void CheckSurvival(Report& report, const Loaded& t) {
    CheckModeWaves(
        report, t, *t.survival, kSurvivalWaves, "direction", [](auto& r) { return r.direction; }, 0, kSurvivalSides - 1,
        "enemyId", [](auto& r) { return r.enemyId; }, "timeDelayMax", [](auto& r) { return r.timeDelayMax; });
}

// Gates count from 1, so the bounds are 1 and kArenaGates itself.
void CheckArena(Report& report, const Loaded& t) {
    CheckModeWaves(
        report, t, *t.arena, kArenaWaves, "doorID", [](auto& r) { return r.doorID; }, 1, kArenaGates, "enemyID",
        [](auto& r) { return r.enemyID; }, "timeDelaymax", [](auto& r) { return r.timeDelaymax; });
}

// Price rows must exist for every level a player can stand on, up to and
// including the top one (the panels look the row up before testing the limit).
template <class R, class... Prices>
void CheckPrices(Report& report, const Rows<R>& rows, int topLevel, std::pair<const char*, Prices R::*>... prices) {
    // KeysWithin is not called, so levels above topLevel may exist; their prices are still tested
    // below.
    RequireKeys(
        report, rows, "level", [](auto& r) { return r.level; }, 1, topLevel);
    // Each price argument pairs a JSON key with its member pointer, and the fold runs Positive
    // once per pair. A row with two bad prices therefore gives two lines.
    for (size_t i = 0; i < rows.size(); ++i) {
        float k = static_cast<float>(rows[i].level);
        (Positive(report, i + 1, "level", k, prices.first, rows[i].*(prices.second)), ...);
    }
}

// The highest damage or firerate limit over all themes, and at least 1. Limits of 5 and 8 in one
// row and 10 and 6 in another give 10. If the limit table did not load, only level 1 is required.
int WeaponTopLevel(const Loaded& t) {
    int top = 1;
    if (t.levelMax)
        for (const auto& r : *t.levelMax) top = std::max({top, r.damage, r.firerate});
    return top;
}

// One row holds the prices of both stats, so the rows must reach the higher of the two limits.
void CheckUpgradeGun(Report& report, const Loaded& t) {
    CheckPrices(report, *t.upgradeGun, WeaponTopLevel(t), std::pair{"damage", &UpgradeGunData::damage},
                std::pair{"fireRate", &UpgradeGunData::fireRate});
}

// Ally and power levels buy while level <= world, so the top is worlds + 1;
// traps buy while level <= 2 x world.
void CheckUpgradeAI(Report& report, const Loaded& t) {
    // With 3 worlds the last purchase happens at level 3 and leads to level 4, so rows 1 to 4 are
    // needed.
    CheckPrices(report, *t.upgradeAI, kWorldCount + 1, std::pair{"damage", &UpgradeAIData::damage},
                std::pair{"fireRate", &UpgradeAIData::fireRate});
}

void CheckUpgradePower(Report& report, const Loaded& t) {
    CheckPrices(report, *t.upgradePower, kWorldCount + 1, std::pair{"health", &UpgradePowerData::health},
                std::pair{"speed", &UpgradePowerData::speed});
}

void CheckUpgradeTrap(Report& report, const Loaded& t) {
    // With 3 worlds the last purchase happens at level 6 and leads to level 7, so rows 1 to 7 are
    // needed.
    CheckPrices(report, *t.upgradeTrap, 2 * kWorldCount + 1, std::pair{"spike", &UpgradeTrapData::spike},
                std::pair{"door", &UpgradeTrapData::door});
}

void CheckStatUpgrade(Report& report, const Loaded& t) {
    // Nothing raises the stat levels, so level 1 is the only one read.
    RequireKeys(
        report, *t.statUpgrade, "level", [](auto& r) { return r.level; }, 1, 1);
}

void CheckTowers(Report& report, const Loaded& t) {
    const auto& rows = *t.towers;
    // No fixed number of turrets is demanded, so an empty table needs its own test; the loop would
    // find nothing to report.
    if (rows.empty()) report.Table() << "no turret rows\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        float k = static_cast<float>(r.id);
        // Turret k reads row k - 1, so ids must follow the rows.
        if (r.id != static_cast<int>(i) + 1)
            report.Row(i + 1, "id", k, "id") << "must be " << i + 1 << ": turrets read rows by position\n";
        if (r.cost.empty()) report.Row(i + 1, "id", k, "cost") << "empty, the turret has no build price\n";
        // One line per bad entry, so a list with two zero costs gives two lines.
        for (float c : r.cost)
            if (!(c > 0)) report.Row(i + 1, "id", k, "cost") << "holds " << Number{c} << ", must be above 0\n";
        // Each cost needs a damage value at the same position: 2 damage values for 3 costs are
        // reported, 4 for 3 are not. The fireRate list follows the same rule.
        if (r.damage.size() < r.cost.size())
            report.Row(i + 1, "id", k, "damage") << r.damage.size() << " levels for " << r.cost.size() << " costs\n";
        if (r.fireRate.size() < r.cost.size())
            report.Row(i + 1, "id", k, "fireRate")
                << r.fireRate.size() << " levels for " << r.cost.size() << " costs\n";
        for (float d : r.damage)
            if (!(d > 0)) report.Row(i + 1, "id", k, "damage") << "holds " << Number{d} << ", must be above 0\n";
    }
}

// Needs one row per world. Limits start at 1, the same floor that WeaponTopLevel uses.
void CheckLevelMax(Report& report, const Loaded& t) {
    const auto& rows = *t.levelMax;
    RequireKeys(
        report, rows, "theme", [](auto& r) { return r.theme; }, 1, kWorldCount);
    for (size_t i = 0; i < rows.size(); ++i) {
        float k = static_cast<float>(rows[i].theme);
        if (rows[i].damage < 1) report.Row(i + 1, "theme", k, "damage") << rows[i].damage << ", must be at least 1\n";
        if (rows[i].firerate < 1)
            report.Row(i + 1, "theme", k, "firerate") << rows[i].firerate << ", must be at least 1\n";
    }
}

void CheckDailyRewards(Report& report, const Loaded& t) {
    const auto& rows = *t.daily;
    // The calendar's seven pieces take the rows by position.
    for (size_t i = 0; i < rows.size() && i < kCalendarDays; ++i)
        if (rows[i].day != static_cast<int>(i) + 1)
            report.Row(i + 1, "day", static_cast<float>(rows[i].day), "day") << "must be " << i + 1 << "\n";
    // Too few rows is a problem, more than seven is not. Rows past the seventh skip the day test
    // but still go through the reward tests below.
    if (rows.size() < kCalendarDays) report.Table() << rows.size() << " rows, the calendar needs 7\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        float k = static_cast<float>(r.day);
        // A day with gems may leave the gun list empty.
        if (r.gem == 0 && r.gun.empty()) report.Row(i + 1, "day", k, "gun") << "empty, but gem 0 pays a weapon\n";
        for (int g : r.gun) {
            if (g < 1 || g > kWeaponCount) {
                report.Row(i + 1, "day", k, "gun") << "holds " << g << ", not a weapon id\n";
                // A wrong id has been reported, so looking it up in the shop would add nothing.
                continue;
            }
            // A weapon the player owns already is paid out as its price in gems.
            if (!t.shopGuns) continue;
            // An id without a shop row is passed over here, because CheckShopGuns reports that gap
            // itself.
            auto shop = std::find_if(t.shopGuns->begin(), t.shopGuns->end(), [&](auto& s) { return s.id == g; });
            if (shop != t.shopGuns->end() && !(shop->price > 0))
                report.Row(i + 1, "day", k, "gun") << "weapon " << g << " has no price to pay out when owned\n";
        }
    }
}

// Missions and achievements are separate types with the same members, so one template checks both;
// only the number of keys differs.
template <class R> void CheckGoals(Report& report, const Rows<R>& rows, int keys) {
    // The surplus gets one line for the table, besides the lines that the key checks write for
    // each repeated or stray row.
    if (rows.size() > static_cast<size_t>(keys)) report.Table() << rows.size() << " rows, at most " << keys << "\n";
    RequireKeys(
        report, rows, "id", [](auto& r) { return r.id; }, 1, keys);
    KeysWithin(
        report, rows, "id", [](auto& r) { return r.id; }, 1, keys);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        float k = static_cast<float>(r.id);
        // The field name is printed with the spelling of the JSON key, so it can be searched for
        // in the table.
        Positive(report, i + 1, "id", k, "amout", r.amout);
        // A coin of 0 pays the gems instead.
        if (r.coin == 0) Positive(report, i + 1, "id", k, "gem", r.gem);
        if (r.text.empty()) report.Row(i + 1, "id", k, "text") << "empty\n";
    }
}

void CheckMissions(Report& report, const Loaded& t) {
    CheckGoals(report, *t.missions, kDailyMissionKeys);
}
void CheckAchievements(Report& report, const Loaded& t) {
    CheckGoals(report, *t.achievements, kAchievementKeys);
}

// Sets rows only on success. On failure it stays null, and that null is what Check and the
// cross-table tests go by.
template <class Table> bool Load(std::ostream& out, const typename Table::List*& rows) {
    auto task = Table::GetListData();
    // The task is driven to its end right here; Failed and Result are asked only once it is done.
    if (!RunUntilDone(task)) {
        out << Table::name << ": load did not finish\n";
        return false;
    }
    if (task.Failed()) {
        // A refused load may name several values, one per line.
        std::istringstream lines(task.Error());
        // Each line gets the table name, so every line of a longer error still says where it
        // belongs.
        for (std::string line; std::getline(lines, line);) out << Table::name << ": " << line << "\n";
        return false;
    }
    // The pointer is used long after the local task is gone, so the list it points to must not
    // live inside the task.
    rows = task.Result();
    return true;
}

template <class Table, class Rows>
bool Check(std::ostream& out, const Rows* rows, const Loaded& t, void (*check)(Report&, const Loaded&)) {
    // Load has already written the reason, so a missing table fails without a second message.
    if (!rows) return false;
    Report report(out, Table::name);
    check(report, t);
    // The success line appears only if the check reported nothing, so a table ends in either its
    // ok line or its problem lines.
    if (report.Ok()) out << Table::name << " ok (" << rows->size() << (rows->size() == 1 ? " row)\n" : " rows)\n");
    return report.Ok();
}

} // namespace

// Returns 0 if all tables pass and 1 otherwise.
int CheckTables(std::ostream& out) {
    // Must stay ahead of the loads, because t keeps plain pointers to the loaded lists until the
    // end of the function.
    TableCaches::ResetAllForTests();

    Loaded t;
    // The results of Load are ignored here and below, so that one broken table does not hide the
    // problems of the others.
    Load<GunStats>(out, t.guns);
    Load<ItemGunStats>(out, t.shopGuns);
    Load<ItemSkinStats>(out, t.skins);
    Load<EnemyStats>(out, t.enemies);
    Load<SpawnLogic>(out, t.stages);
    Load<LogicSpawnSurvival>(out, t.survival);
    Load<LogicSpawnArena>(out, t.arena);
    Load<UpgradeGunStats>(out, t.upgradeGun);
    Load<UpgradeAIStats>(out, t.upgradeAI);
    Load<UpgradePowerStats>(out, t.upgradePower);
    Load<UpgradeStats>(out, t.statUpgrade);
    Load<UpgradeTrapStats>(out, t.upgradeTrap);
    Load<UpgradeTowerStats>(out, t.towers);
    Load<LevelMaxUpgradeStats>(out, t.levelMax);
    Load<DailyRewardStats>(out, t.daily);
    Load<DailyMissionStats>(out, t.missions);
    Load<AchievementsStats>(out, t.achievements);
    // Has to happen before the checks: with an empty set, each enemy named by a wave row would be
    // reported as unknown.
    if (t.enemies)
        for (const auto& e : *t.enemies) t.enemyKinds.insert(e.id);

    // Each Check returns a bool that adds 1 for a passed table.
    int ok = 0;
    ok += Check<GunStats>(out, t.guns, t, CheckGuns);
    ok += Check<ItemGunStats>(out, t.shopGuns, t, CheckShopGuns);
    ok += Check<ItemSkinStats>(out, t.skins, t, CheckSkins);
    ok += Check<EnemyStats>(out, t.enemies, t, CheckEnemies);
    ok += Check<SpawnLogic>(out, t.stages, t, CheckStages);
    ok += Check<LogicSpawnSurvival>(out, t.survival, t, CheckSurvival);
    ok += Check<LogicSpawnArena>(out, t.arena, t, CheckArena);
    ok += Check<UpgradeGunStats>(out, t.upgradeGun, t, CheckUpgradeGun);
    ok += Check<UpgradeAIStats>(out, t.upgradeAI, t, CheckUpgradeAI);
    ok += Check<UpgradePowerStats>(out, t.upgradePower, t, CheckUpgradePower);
    ok += Check<UpgradeStats>(out, t.statUpgrade, t, CheckStatUpgrade);
    ok += Check<UpgradeTrapStats>(out, t.upgradeTrap, t, CheckUpgradeTrap);
    ok += Check<UpgradeTowerStats>(out, t.towers, t, CheckTowers);
    ok += Check<LevelMaxUpgradeStats>(out, t.levelMax, t, CheckLevelMax);
    ok += Check<DailyRewardStats>(out, t.daily, t, CheckDailyRewards);
    ok += Check<DailyMissionStats>(out, t.missions, t, CheckMissions);
    ok += Check<AchievementsStats>(out, t.achievements, t, CheckAchievements);

    // kTableCount must match the number of Check calls above, which is 17. A new table needs a
    // pointer in Loaded, a Load, a Check and a new count, or the totals no longer add up.
    if (ok == kTableCount) {
        out << kTableCount << " tables ok\n";
        return 0;
    }
    // With 15 of 17 passed this prints "2 of 17 tables failed"; tables that did not load are
    // included.
    out << kTableCount - ok << " of " << kTableCount << " tables failed\n";
    return 1;
}

} // namespace fw
