// The ground-spot panels of the base and their purchases: stat levels, the
// turret's levels and build, the trap sites, the weapon pedestals.
#include "game/ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/base/BasePickups.h"
#include "game/base/CastleDefence.h"
#include "game/base/TowerManager.h"
#include "game/base/TrapBase.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/player/GunController.h"
#include "game/player/PlayerManager.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/ui/PopUpManager.h"

#include <string>

namespace fw {
namespace {

// Both trap kinds cost this same flat price, so one affordability check serves the two buttons of
// the build panel.
constexpr float kTrapBuildPrice = 500.0f;
// Handed to the warning panel when a trap is too dear, in place of the price that the level and
// turret warnings pass.
constexpr float kTrapWarningReward = 200.0f;
constexpr float kPanelHeight = 3.0f;
constexpr float kPedestalPanelHeight = 3.5f;
// Two buttons of one panel stand this far either side of its centre.
constexpr float kButtonSpread = 0.9f;
// Price texts take this light red when the balance is short and plain white when it covers the
// price; the alpha stays at 1 in both.
const glm::vec4 kShort{1.0f, 0.25f, 0.25f, 1.0f};
const glm::vec4 kCovered{1.0f, 1.0f, 1.0f, 1.0f};

// Show, Write and Colour accept a null widget and do nothing, so a panel missing one of its parts
// can still be filled.
void Show(UIElement* e, bool shown) {
    if (e) e->SetActive(shown);
}

void Write(Text* t, const std::string& s) {
    if (t) t->text = s;
}

void Colour(Text* t, bool covered) {
    if (t) t->SetColor(covered ? kCovered : kShort);
}

// The purchase code reads this as a rule as well as a display state: a short player is offered the
// video only if the badge is showing. Whatever turns a badge on or off therefore also decides
// whether the video route is open. A missing badge counts as off.
bool BadgeOn(const UIElement* badge) { return badge && badge->activeSelf(); }

int Theme() { return PlayerPrefs::GetInt(Variable::ThemeCurrent, 1); }

float StoredCoins() { return PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f); }

// The wallet the level purchases spend: the in-memory one, which coin walls spend before it is stored.
float Wallet() { return GameManager::ins ? GameManager::ins->coinCurrent : StoredCoins(); }

// Tells HideUpgradePanel when to bring up the boss play button as well as the ordinary one.
bool IsBossStage(int stage) { return stage == 10 || stage == 30 || stage == 50; }

// The per-column differences that let BuyLevel and FillLevelPanel serve all eight columns with one
// piece of code.
struct ColumnInfo {
    const char* key;
    // Chooses the float or the int preference accessor. ReadLevel and StoreLevel both go by it, so
    // a column's level is read back in the kind it was written.
    bool floatLevel;
    // The placement name passed to the rewarded video when this column's step is earned by
    // watching one.
    const char* placement;
    const char* mission; // nullptr for none
    bool weapon;         // the weapon columns warn when short and have no badge
    int badgeFrom;       // weapon columns show their badge from this level
};

// Both ally columns count towards the same daily mission, and among the weapon columns damage
// alone has one. A new column needs a case here and in ColumnOf, PriceOf and AfterLevelStep;
// without one here its key would be null.
ColumnInfo Info(UIManager::Column c) {
    using C = UIManager::Column;
    switch (c) {
    case C::Damage:
        return {Variable::LevelDamageCurrent, false, "upgrade damage", Variable::UpgradeDamageDaily, true, 3};
    case C::Firerate:
        return {Variable::LevelFireRateCurrent, false, "upgrade fireRate", nullptr, true, 2};
    case C::AIDamage:
        return {Variable::LevelDamageAICurrent, false, "UpgradeAIDamage", Variable::UpgradeAIDaily, false, 0};
    case C::AIFirerate:
        return {Variable::LevelFireRateAICurrent, false, "UpgradeAIFirerate", Variable::UpgradeAIDaily, false, 0};
    case C::Health:
        return {Variable::LevelHealthCurrent, true, "upgrade health", nullptr, false, 0};
    case C::Speed:
        return {Variable::LevelSpeedCurrent, true, "upgrade speed", nullptr, false, 0};
    case C::Spike:
        return {Variable::LevelSpikeCurrent, true, "upgrade spike", nullptr, false, 0};
    case C::Barricade:
        return {Variable::LevelBarricadeCurrent, true, "upgrade barricade", nullptr, false, 0};
    }
    return {};
}

// A level that was never stored counts as 1, so the first purchase in a column stores 2.
float ReadLevel(const ColumnInfo& info) {
    return info.floatLevel ? PlayerPrefs::GetFloat(info.key, 1.0f)
                           : static_cast<float>(PlayerPrefs::GetInt(info.key, 1));
}

void StoreLevel(const ColumnInfo& info, float level) {
    if (info.floatLevel)
        PlayerPrefs::SetFloat(info.key, level);
    else
        PlayerPrefs::SetInt(info.key, static_cast<int>(level));
    PlayerPrefs::Save();
}

std::string LevelText(float level) { return "Level " + FormatNumber(level); }

// The turret's table row, or nothing (logged) when its id has none.
const UpgradeTowerData* RowOf(const CastleDefence* turret) {
    if (!turret || !TowerManager::ins) return nullptr;
    const auto& rows = TowerManager::ins->listUpgradeTowerData;
    if (turret->id < 1 || turret->id > static_cast<int>(rows.size()) || rows[turret->id - 1].cost.empty()) {
        Log::Warn("CastleDefence" + std::to_string(turret->id) + " has no row in the tower upgrade table: nothing to buy");
        return nullptr;
    }
    return &rows[turret->id - 1];
}

} // namespace

// Maps a column to its widgets. It returns a reference to the member, so what FillLevelPanel and
// BuyLevel see is the live badge and texts.
UIManager::LevelColumn& UIManager::ColumnOf(Column c) {
    switch (c) {
    case Column::Damage:
        return columnDamage;
    case Column::Firerate:
        return columnFirerate;
    case Column::AIDamage:
        return columnAIDamage;
    case Column::AIFirerate:
        return columnAIFirerate;
    case Column::Health:
        return columnHealth;
    case Column::Speed:
        return columnSpeed;
    case Column::Spike:
        return columnSpike;
    case Column::Barricade:
        return columnBarricade;
    }
    return columnDamage;
}


namespace {

// The row at the current level holds the price of the step to the next one, so at level 3 the row
// for 3 is read to buy level 4. An empty result means there is no such row; a table that fails to
// load surfaces as TaskError, which the callers catch. Weapon and ally tables are looked up by
// whole level, power and trap tables by the float itself.
Task<std::optional<float>> PriceOf(UIManager::Column c, float level) {
    using C = UIManager::Column;
    switch (c) {
    case C::Damage:
    case C::Firerate: {
        const UpgradeGunData* row = co_await UpgradeGunStats::GetData(static_cast<int>(level));
        if (!row) co_return std::nullopt;
        co_return c == C::Damage ? row->damage : row->fireRate;
    }
    case C::AIDamage:
    case C::AIFirerate: {
        const UpgradeAIData* row = co_await UpgradeAIStats::GetData(static_cast<int>(level));
        if (!row) co_return std::nullopt;
        co_return c == C::AIDamage ? row->damage : row->fireRate;
    }
    case C::Health:
    case C::Speed: {
        const UpgradePowerData* row = co_await UpgradePowerStats::GetData(level);
        if (!row) co_return std::nullopt;
        co_return c == C::Health ? row->health : row->speed;
    }
    case C::Spike:
    case C::Barricade: {
        const UpgradeTrapData* row = co_await UpgradeTrapStats::GetData(level);
        if (!row) co_return std::nullopt;
        co_return c == C::Spike ? row->spike : row->door;
    }
    }
    co_return std::nullopt;
}

// Where a column's level stands against its limit. The weapon's limit is the theme's row of the
// level caps (bought while below it); allies and power buy up to the theme, traps up to twice the
// theme (while at or below).
struct Limit {
    bool open = false;          // another step may be bought
    bool atWeaponLimit = false; // a weapon column exactly at its cap: level and price shown with the marker
};

// An empty result means the caps row is missing, which differs from a limit that is merely closed.
// With a weapon cap of 5, level 4 is open, level 5 is at the limit and level 6 is neither. In
// theme 2 a power column is open at level 2 and closed at 3, while a trap column is open up to 4
// and closed at 5.
Task<std::optional<Limit>> LimitOf(UIManager::Column c, float level) {
    using C = UIManager::Column;
    int theme = Theme();
    if (c == C::Damage || c == C::Firerate) {
        const LevelMaxUpgradeData* caps = co_await LevelMaxUpgradeStats::GetData(theme);
        if (!caps) {
            Log::Warn("UIManager: no level caps for world " + std::to_string(theme) + ": nothing to buy");
            co_return std::nullopt;
        }
        // The cap becomes a float to compare with the level. The equality test is exact here
        // because weapon levels are stored as ints.
        float m = static_cast<float>(c == C::Damage ? caps->damage : caps->firerate);
        co_return Limit{level < m, level == m};
    }
    float threshold = static_cast<float>((c == C::Spike || c == C::Barricade) ? 2 * theme : theme);
    co_return Limit{level <= threshold, false};
}

} // namespace

// Buys one step of a column: check the limit, look up the price, then pay with coins, offer the
// video if the badge shows, or warn for a weapon column. The button handlers drop the returned
// task, so load failures are caught and logged here.
Task<> UIManager::BuyLevel(Column c) {
    // The table lookups suspend this coroutine and the manager may be gone when it resumes.
    // Members are left alone after the waits until this reference has been tested.
    Ref<UIManager> self(this);
    ColumnInfo info = Info(c);
    auto& seams = GameSeams::Get();
    // The first press of the damage button ends the tutorial, whether or not the purchase
    // succeeds. The flag is stored before the panel is refilled, since ShowUpgradePanel would
    // start the tutorial again while it is still 0.
    if (c == Column::Damage && PlayerPrefs::GetInt(Variable::TutUpgrade, 0) == 0) {
        PlayerPrefs::SetInt(Variable::TutUpgrade, 1);
        PlayerPrefs::Save();
        if (seams.hideTutUpagrade) seams.hideTutUpagrade();
    }
    float level = ReadLevel(info);
    std::optional<float> price;
    try {
        auto limit = co_await LimitOf(c, level);
        // The limit is tested before the price, so a column that is closed ends quietly without a
        // lookup or a log line.
        if (!limit || !limit->open) co_return;
        price = co_await PriceOf(c, level);
    } catch (const TaskError& e) {
        Log::Warn(std::string("UIManager: a level table did not load: ") + e.what());
        co_return;
    }
    if (!self) co_return;
    if (!price) {
        Log::Warn(std::string("UIManager: no price row for ") + info.key + " at level " + FormatNumber(level) +
                  ": nothing bought");
        co_return;
    }
    // Shared by the coin and video routes, so both grant the same step. It takes the manager as an
    // argument and captures only values, because the video may finish long after this coroutine
    // has ended.
    auto step = [c, info, level](UIManager& ui) {
        ui.PlayBuySound();
        StoreLevel(info, level + 1.0f);
        // The level has to be stored before this call, which rereads it to refresh the stats and
        // the panel.
        ui.AfterLevelStep(c);
        if (info.mission) MissionManager::IncreaseStatMission(info.mission);
    };
    // Read after the waits, so coins spent while the tables were loading are already taken off.
    float wallet = Wallet();
    if (wallet >= *price) {
        float left = wallet - *price;
        // The in-memory and stored balances are set to the same amount. The panel refill inside
        // the step reads the stored one, so both writes must come before the step for its price
        // colours to be right.
        if (GameManager::ins) GameManager::ins->coinCurrent = left;
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, left);
        PlayerPrefs::Save();
        UpdateCoin(left);
        step(*this);
    } else if (BadgeOn(ColumnOf(c).badge)) {
        PlayVideo(info.placement, step);
    } else if (info.weapon) {
        ShowWarningPanel(true, "coin", "Not Enough Coin", *price);
    }
}

// Refreshes whatever depends on the level just stored. Weapon and power steps update the player
// before the panel is refilled; ally and trap steps only refill their panel.
void UIManager::AfterLevelStep(Column c) {
    switch (c) {
    case Column::Damage:
    case Column::Firerate:
        if (PlayerManager::ins) PlayerManager::ins->UpdateStatAfterUpgrade();
        ShowUpgradePanel();
        break;
    case Column::AIDamage:
    case Column::AIFirerate:
        ShowUpgradeAIPanel();
        break;
    case Column::Health:
    case Column::Speed:
        if (PlayerManager::ins) PlayerManager::ins->UpdateStatsAfterUpgradePower();
        ShowUpgradePower();
        break;
    case Column::Spike:
    case Column::Barricade:
        ShowUpgradeTrap();
        break;
    }
}

void UIManager::UpgradeDamage() { BuyLevel(Column::Damage); }
void UIManager::UpgradeFirerate() { BuyLevel(Column::Firerate); }
void UIManager::UpgradeAIDamage() { BuyLevel(Column::AIDamage); }
void UIManager::UpgradeAIFirerate() { BuyLevel(Column::AIFirerate); }
void UIManager::UpgradeHealth() { BuyLevel(Column::Health); }
void UIManager::UpgradeSpeed() { BuyLevel(Column::Speed); }
void UIManager::UpgradeSpike() { BuyLevel(Column::Spike); }
void UIManager::UpgradeBarricade() { BuyLevel(Column::Barricade); }

// Fills the two columns of a level panel one after the other, each from its stored level, limit
// and price. BuyLevel reaches it again through AfterLevelStep, so it must cope with a panel that
// is already open.
Task<> UIManager::FillLevelPanel(UIElement* panel, Column first, Column second) {
    Ref<UIManager> self(this);
    // Taken once, so both columns are judged against the same balance even if coins change during
    // the waits.
    float coins = StoredCoins();
    Show(btnPlay, false);
    Activate(panel);
    for (Column c : {first, second}) {
        ColumnInfo info = Info(c);
        float level = ReadLevel(info);
        std::optional<Limit> limit;
        std::optional<float> price;
        try {
            limit = co_await LimitOf(c, level);
            // A weapon column exactly at its cap still needs its price, because that text stays
            // visible beside the max marker. Other closed columns skip the lookup.
            if (limit && (limit->open || limit->atWeaponLimit)) price = co_await PriceOf(c, level);
        } catch (const TaskError&) {
            // The panel keeps what it showed before.
            co_return;
        }
        // A missing caps row ends the whole fill, not just this column: damage and fire rate read
        // the same row, so the second would fail in the same way.
        if (!self || !limit) co_return;
        LevelColumn& col = ColumnOf(c);
        bool open = limit->open, atWeaponLimit = limit->atWeaponLimit;
        if (!open && !atWeaponLimit) {
            // Beyond the limit: the weapon columns leave their texts, the others write the level.
            Show(col.max, true);
            if (!info.weapon) {
                Show(col.badge, false);
                Write(col.textLevel, LevelText(level));
            }
            continue;
        }
        if (atWeaponLimit) {
            Write(col.textLevel, LevelText(level));
            if (price) Write(col.textPrice, FormatNumber(*price));
            Show(col.max, true);
            Show(col.badge, false);
            continue;
        }
        // The marker must be cleared explicitly: a column that was closed in an earlier theme may
        // be open again now.
        Show(col.max, false);
        Write(col.textLevel, LevelText(level));
        if (!price) {
            Log::Warn(std::string("UIManager: no price row for ") + info.key + " at level " + FormatNumber(level));
            // With no price the old price text and badge stay as they were, and the loop goes on
            // to the other column.
            continue;
        }
        Write(col.textPrice, FormatNumber(*price));
        // A balance equal to the price counts as covered, matching the test in BuyLevel. With 300
        // coins a price of 300 is white and 301 is red.
        bool covered = *price <= coins;
        Colour(col.textPrice, covered);
        // The badge set here is what BuyLevel later tests. A short damage column at level 3 turns
        // it on and so opens the video; at level 2 nothing here turns it on, and a press with it
        // off leads to the warning.
        if (covered)
            Show(col.badge, false);
        else if (!info.weapon || level >= static_cast<float>(info.badgeFrom))
            Show(col.badge, true);
    }
}

void UIManager::ShowUpgradePanel() {
    auto& seams = GameSeams::Get();
    if (PlayerPrefs::GetInt(Variable::TutUpgrade, 0) == 0 && seams.showTutUpgrade) seams.showTutUpgrade();
    FillLevelPanel(UpgradePanel, Column::Damage, Column::Firerate);
}

void UIManager::HideUpgradePanel() {
    if (stateCurrent == 0) Show(UpgradePanel, false);
    ShowBtnPlay();
    // The boss button comes after the ordinary play button, on stages 10, 30 and 50. An unset
    // stage counts as 1 and brings none.
    if (IsBossStage(PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1))) ShowBtnPlayBoss();
}

void UIManager::ShowUpgradeAIPanel() { FillLevelPanel(UpgradeAIPanel, Column::AIDamage, Column::AIFirerate); }

void UIManager::HideUpgradeAIPanel() {
    Show(UpgradeAIPanel, false);
    if (stateCurrent == 0) ShowBtnPlay();
}

void UIManager::ShowUpgradePower() { FillLevelPanel(UpgradePowerPanel, Column::Health, Column::Speed); }

void UIManager::HideUpgradePower() {
    Show(UpgradePowerPanel, false);
    if (stateCurrent == 0) ShowBtnPlay();
}

void UIManager::ShowUpgradeTrap() { FillLevelPanel(UpgradeTrapPanel, Column::Spike, Column::Barricade); }

void UIManager::HideUpgradeTrap() {
    Show(UpgradeTrapPanel, false);
    ShowBtnPlay();
}

// --- Turret ---

void UIManager::ShowUpgradeTower() {
    FillUpgradeTower(TowerManager::ins ? TowerManager::ins->castleDefence : nullptr);
}

// Takes the turret as an argument rather than reading the manager's record, so the purchase step
// can refill the panel for its own turret after that record has been cleared.
void UIManager::FillUpgradeTower(CastleDefence* turret) {
    Activate(upgradeTowerPanel);
    const UpgradeTowerData* row = RowOf(turret);
    if (!row) return;
    int level = CastleDefence::StoredLevel(turret->id, row);
    // cost[0] is the price of building and cost[level + 1] that of the next step. With four
    // entries, level 2 shows cost[3], while at level 3 there is no entry left and the max marker
    // replaces the button.
    if (static_cast<int>(row->cost.size()) <= level + 1) {
        Show(btnUpgradeTower, false);
        Show(bgMaxLevelUpgradeTower, true);
        Show(adsUpgradeTower, false);
        return;
    }
    Show(bgMaxLevelUpgradeTower, false);
    Show(btnUpgradeTower, true);
    float price = row->cost[level + 1];
    Write(textUpgradeTower, FormatNumber(price));
    bool covered = StoredCoins() >= price;
    Colour(textUpgradeTower, covered);
    // This badge is also the condition for the video route in UpgradeTower, so it has to follow
    // affordability.
    Show(adsUpgradeTower, !covered);
}

void UIManager::HideUpgradeTower() { Show(upgradeTowerPanel, false); }

void UIManager::UpgradeTower() {
    // Taken now: the upgrade hides the spot under the player, whose leaving clears the record.
    CastleDefence* turret = TowerManager::ins ? TowerManager::ins->castleDefence : nullptr;
    const UpgradeTowerData* row = RowOf(turret);
    if (!row) return;
    int level = CastleDefence::StoredLevel(turret->id, row);
    // The highest level is the last index of the cost list: four entries give 3. The early return
    // below keeps cost[level + 1] within the list.
    int top = static_cast<int>(row->cost.size()) - 1;
    if (level >= top) return;
    float price = row->cost[level + 1];
    // The turret is held by reference and tested again on use, since the video route runs this
    // later. The level is stored before UpdateStats is called.
    auto step = [target = Ref<CastleDefence>(turret), level, top](UIManager& ui) {
        CastleDefence* t = target.Get();
        if (!t) return;
        ui.PlayBuySound();
        PlayerPrefs::SetInt(Variable::LevelTower + std::to_string(t->id), level + 1);
        PlayerPrefs::Save();
        // Buying from level 2 with a top of 3 lands here: the upgrade spot is closed and the
        // turret marked as finished. Below the top the next price is written instead.
        if (level + 1 >= top) {
            t->HidePosUpgrade(false);
            t->isMaxLevel = true;
        } else {
            ui.FillUpgradeTower(t);
        }
        ui.HideUpgradeTower();
        t->UpdateStats();
        t->UpgradeAnim();
    };
    float coins = StoredCoins();
    if (coins >= price) {
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins - price);
        PlayerPrefs::Save();
        UpdateCoin(coins - price);
        step(*this);
    } else if (BadgeOn(adsUpgradeTower)) {
        PlayVideo("upgrade tower", step);
    }
}

// Prices the turret with cost[0], the entry reserved for building. The badge and the short notice
// are switched together, and the badge later decides whether BuildCastle may offer the video.
void UIManager::ShowBuildCaslePanel() {
    Show(btnPlay, false);
    CastleDefence* turret = TowerManager::ins ? TowerManager::ins->castleDefence : nullptr;
    const UpgradeTowerData* row = RowOf(turret);
    if (!row) return;
    auto* popUp = PopUpManager::ins;
    ShowWorldPanel(buildCastlePanel, turret->gameObject(), kPanelHeight, {popUp ? popUp->buttonUnlockCastle : nullptr});
    float price = row->cost[0];
    Write(textCoinBuildCastle, FormatNumber(price));
    bool covered = StoredCoins() >= price;
    Colour(textCoinBuildCastle, covered);
    Show(bgNotEnoughBuildCastle, !covered);
    Show(btnAdsBuildCastle, !covered);
}

void UIManager::HideBuildCaslePanel() {
    // The play button comes back only when no enemies are left, so stepping off the spot during a
    // wave does not bring it up. With no spawn manager there is no wave to wait for.
    if (!EnemySpawnManager::ins || EnemySpawnManager::ins->AmountEnemy == 0) ShowBtnPlay();
    auto* popUp = PopUpManager::ins;
    HideWorldPanel(buildCastlePanel, {popUp ? popUp->buttonUnlockCastle : nullptr});
}

void UIManager::BuildCastle() {
    CastleDefence* turret = TowerManager::ins ? TowerManager::ins->castleDefence : nullptr;
    const UpgradeTowerData* row = RowOf(turret);
    // A turret that is already built is refused before any coins are taken.
    if (!row || turret->isBuild) return;
    float price = row->cost[0];
    float coins = StoredCoins();
    if (coins >= price) {
        UpdateCoin(coins - price);
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins - price);
        PlayerPrefs::Save();
        BuildCastleOn(turret);
    } else if (BadgeOn(btnAdsBuildCastle)) {
        PlayVideo("build castle", [target = Ref<CastleDefence>(turret)](UIManager& ui) {
            // Tested again because the turret may have gone, or been built with coins, while the
            // video was running. Without the test the build would run twice and put its level back
            // to 0.
            if (target && !target->isBuild) ui.BuildCastleOn(target.Get());
        });
    } else {
        ShowWarningPanel(true, "coin", "not Enough Coin", price);
    }
}

// The shared end of the coin and video routes; payment is settled before it is called.
void UIManager::BuildCastleOn(CastleDefence* turret) {
    PlayBuySound();
    PlayerPrefs::SetInt(Variable::IsBuildCastlePlaypref, 1);
    PlayerPrefs::Save();
    HideBuildCaslePanel();
    // Building hides the build spot under the player: its exit clears the record, so this
    // acts on the turret it was given.
    turret->CheckState(true);
    turret->EfxBuild();
    // A fresh turret starts at level 0, so its first upgrade costs cost[1]. This also replaces any
    // level stored earlier under the same id.
    PlayerPrefs::SetInt(Variable::LevelTower + std::to_string(turret->id), 0);
    PlayerPrefs::Save();
}

// --- Trap sites ---

void UIManager::ShowBuildTapPanel() {
    TrapBase* site = TowerManager::ins ? TowerManager::ins->trapBase : nullptr;
    if (!site) return;
    auto* popUp = PopUpManager::ins;
    ShowWorldPanel(buildTrapPanel, site->gameObject(), kPanelHeight,
                   {popUp ? popUp->buttonUnlockTrap : nullptr, popUp ? popUp->buttonUnlockFlame : nullptr});
    // One result drives both buttons, as both kinds have the same price.
    bool covered = StoredCoins() >= kTrapBuildPrice;
    Colour(textCoinBuildFlameTower, covered);
    Colour(textCoinBuildTrap, covered);
    Show(bgNotEnoughBuildTrap, !covered);
    Show(bgNotEnoughBuildFlame, !covered);
}

void UIManager::HideBuildTrapPanel() {
    auto* popUp = PopUpManager::ins;
    HideWorldPanel(buildTrapPanel, {popUp ? popUp->buttonUnlockTrap : nullptr, popUp ? popUp->buttonUnlockFlame : nullptr});
}

void UIManager::BuidFlameTower() {
    // The kind passed here is what the site receives in CheckState: 1 for the flame tower, 2 for
    // the trap.
    BuildTrapOn(TowerManager::ins ? TowerManager::ins->trapBase : nullptr, 1, "Not Engouh  Coin");
}

void UIManager::BuildTrap() {
    BuildTrapOn(TowerManager::ins ? TowerManager::ins->trapBase : nullptr, 2, "Not Enough Coin");
}

void UIManager::BuildTrapOn(TrapBase* site, int kind, const char* warning) {
    // A site holds one defence for good.
    if (!site || site->state != 0) return;
    float coins = StoredCoins();
    // Exactly 500 coins is enough and leaves 0; 620 leaves 120. Trap sites have no video route, so
    // a short player gets the warning and nothing else changes.
    if (coins < kTrapBuildPrice) {
        ShowWarningPanel(true, "coin", warning, kTrapWarningReward);
        return;
    }
    PlayBuySound();
    UpdateCoin(coins - kTrapBuildPrice);
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins - kTrapBuildPrice);
    PlayerPrefs::Save();
    site->CheckState(kind);
    HideBuildTrapPanel();
}

// --- Weapon pedestals ---

void UIManager::ShowUnlockGunPanel() {
    // The play button goes as the character steps on, as on every other spot.
    Show(btnPlay, false);
    FillUnlockGun(TowerManager::ins ? TowerManager::ins->itemUnlockGun : nullptr);
}

// Fills the pedestal panel with the weapon's gem price, damage and rate. The shop and stats rows
// are both loaded before any widget is touched, so a failed load or a missing row leaves the panel
// as it was.
Task<> UIManager::FillUnlockGun(ItemUnlockGun* pedestalIn) {
    Ref<UIManager> self(this);
    Ref<ItemUnlockGun> pedestal(pedestalIn);
    if (!pedestal || pedestal->retired()) co_return;
    int id = pedestal->idGun;
    const ItemGunData* item = nullptr;
    const GunStatsData* stats = nullptr;
    try {
        item = co_await ItemGunStats::GetData(id);
        stats = co_await GunStats::GetData(id);
    } catch (const TaskError&) {
        co_return;
    }
    // Both the manager and the pedestal may have gone during the two loads, so each is tested
    // before use.
    if (!self || !pedestal) co_return;
    if (!item || !stats) {
        Log::Warn("ItemUnlockGun" + std::to_string(id) + ": the weapon has no shop or stats row: no panel");
        co_return;
    }
    float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
    // An IdGunTry other than -1 means a trial is running. A second one is then not offered: the
    // try button and its ad mark are hidden.
    bool trying = PlayerPrefs::GetInt(Variable::IdGunTry, -1) != -1;
    auto* popUp = PopUpManager::ins;
    Show(btnPlay, false);
    ShowWorldPanel(UnlockGunPanel, pedestal->gameObject(), kPedestalPanelHeight,
                   {popUp ? popUp->buttonUnlockGun : nullptr, trying || !popUp ? nullptr : popUp->buttonTryGun});
    // During a trial the button was passed as null, so that the unlock button stands alone in the
    // centre. ShowWorldPanel skips nulls, so a try button left on from before the trial has to be
    // switched off here.
    if (trying && popUp && popUp->buttonTryGun) popUp->buttonTryGun->SetActive(false);
    Write(unlockPrice, FormatNumber(item->price));
    bool covered = item->price <= gems;
    Colour(unlockPrice, covered);
    Show(bgNotEnoughUnlockGun, !covered);
    Write(unlockGunName, item->name);
    Write(textDamageGunUnlock, FormatNumber(stats->damage));
    // Works out to 30 - 1.5 * fireRate, so a smaller stored value shows as a higher rate: 10 gives
    // 15 and 4 gives 24.
    float rate = (0.15f - (stats->fireRate * 0.15f / 10.0f - 0.15f)) * 100.0f;
    Write(textFireRateUnlock, FormatNumber(rate));
    Show(buttonAdsUnlockGun, !trying);
}

void UIManager::HideUnlockGunPanel() {
    if (!EnemySpawnManager::ins || EnemySpawnManager::ins->AmountEnemy == 0) ShowBtnPlay();
    auto* popUp = PopUpManager::ins;
    HideWorldPanel(UnlockGunPanel, {popUp ? popUp->buttonUnlockGun : nullptr, popUp ? popUp->buttonTryGun : nullptr});
}

void UIManager::UnlockGun() { UnlockGunOn(TowerManager::ins ? TowerManager::ins->itemUnlockGun : nullptr); }

// Buys the pedestal's weapon with gems. Every check comes before the first write, so an early
// return leaves missions, gems and weapon flags unchanged.
Task<> UIManager::UnlockGunOn(ItemUnlockGun* pedestalIn) {
    Ref<UIManager> self(this);
    Ref<ItemUnlockGun> pedestal(pedestalIn);
    if (!pedestal || pedestal->retired()) co_return;
    int id = pedestal->idGun;
    const ItemGunData* item = nullptr;
    try {
        item = co_await ItemGunStats::GetData(id);
    } catch (const TaskError&) {
        co_return;
    }
    if (!self || !pedestal) co_return;
    if (!item) {
        Log::Warn("ItemUnlockGun" + std::to_string(id) + ": the weapon has no shop row: nothing to buy");
        co_return;
    }
    // The balance is read after the load, so the price is taken from what the player holds at that
    // moment.
    float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
    if (gems < item->price) {
        // The warning carries 40 percent of the price with the fraction dropped: a price of 99
        // gives 39.
        ShowWarningPanel(false, "", "Not Enough Gem", static_cast<float>(static_cast<int>(item->price * 0.4f)));
        co_return;
    }
    MissionManager::IncreaseStatMission(Variable::UnlockWeaponAchievement);
    MissionManager::IncreaseStatMission(Variable::UnlockWeaponDaily);
    UpdateGem(gems - item->price);
    PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems - item->price);
    PlayerPrefs::Save();
    // The weapon in use is read before CheckGunWeapon is told of the new one. Its flag becomes 1
    // and the bought weapon's 0; the new flag is written last, so it wins if both ids are the
    // same.
    int current = PlayerPrefs::GetInt(Variable::IdGunCurrent, 1);
    PlayerPrefs::SetInt(Variable::GunId + std::to_string(current), 1);
    PlayerPrefs::SetInt(Variable::GunId + std::to_string(id), 0);
    // A weapon bought during a trial ends the trial: the trial's end would otherwise hand
    // back the weapon it stood in for.
    PlayerPrefs::SetInt(Variable::IdGunTry, -1);
    PlayerPrefs::Save();
    if (GunController::ins) GunController::ins->CheckGunWeapon(id);
    pedestal->CheckState();
    HideUnlockGunPanel();
    PlayBuySound();
}

void UIManager::TryUnlockGun() {
    ItemUnlockGun* pedestal = TowerManager::ins ? TowerManager::ins->itemUnlockGun : nullptr;
    if (!pedestal || pedestal->retired()) return;
    // The pedestal is held by reference and tested again when the video ends, because it may have
    // gone or been retired meanwhile. The panel is refilled after TryGun so that it reflects the
    // trial's state.
    PlayVideo("try gun", [target = Ref<ItemUnlockGun>(pedestal)](UIManager& ui) {
        if (!target || target->retired()) return;
        if (GunController::ins) GunController::ins->TryGun(target->idGun);
        ui.FillUnlockGun(target.Get());
    });
}

// --- Shared ---

void UIManager::ShowWorldPanel(UIElement* panel, GameObject* spot, float height,
                               std::initializer_list<GameObject*> buttons) {
    if (!panel || !spot) return;
    // The panel follows the spot, while the buttons are separate world objects placed once at this
    // point. They do not move with the spot until the panel is shown again.
    glm::vec3 above = spot->transform.position() + glm::vec3(0.0f, height, 0.0f);
    panel->FollowWorld(spot, glm::vec3(0.0f, height, 0.0f));
    Activate(panel);
    int count = 0;
    for (GameObject* b : buttons) count += b != nullptr;
    // Only buttons that exist are counted, so a single one sits in the centre. Two start at -0.9
    // and step by 1.8, which puts the second at +0.9.
    float x = count > 1 ? -kButtonSpread : 0.0f;
    for (GameObject* b : buttons) {
        if (!b) continue;
        b->transform.SetPosition(above + glm::vec3(x, 0.0f, 0.0f));
        b->SetActive(true);
        x += 2.0f * kButtonSpread;
    }
}

void UIManager::HideWorldPanel(UIElement* panel, std::initializer_list<GameObject*> buttons) {
    Show(panel, false);
    for (GameObject* b : buttons)
        if (b) b->SetActive(false);
}

void UIManager::PlayBuySound() {
    auto& seams = GameSeams::Get();
    // Sound counts as on until the preference is set to something other than 1.
    if (PlayerPrefs::GetInt(Variable::IsSound, 1) == 1 && seams.playSound) seams.playSound("buyCompleteSound");
}

// Runs the reward only if the video reports success and the manager still exists. The reward
// receives the manager as an argument, so callers need not capture it and risk holding a dead
// pointer.
void UIManager::PlayVideo(const char* placement, std::function<void(UIManager&)> earned) {
    auto& video = GameSeams::Get().showRewardedVideo;
    // Without a video there is no reward: nothing changes.
    if (!video) return;
    video(
        [self = Ref<UIManager>(this), earned = std::move(earned)](bool ok) {
            if (ok && self) earned(*self.Get());
        },
        placement);
}

} // namespace fw
