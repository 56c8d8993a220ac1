#include "app/Bot.h"

#include "app/Harness.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/BasePickups.h"
#include "game/base/BaseTower.h"
#include "game/base/CastleDefence.h"
#include "game/base/Door.h"
#include "game/base/DoorUpdate.h"
#include "game/base/TowerManager.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/testing/ScenarioHooks.h"
#include "game/ui/TutManager.h"
#include "game/ui/PopUpManager.h"
#include "game/ui/UIManager.h"
#include "engine/ui/UIElement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fw {
namespace {

// Game-time budgets: a goal the bot cannot reach in this long is given up, so
// one unreachable spot never stops a run.
constexpr double kRepairBudget = 40.0;
constexpr double kPayBudget = 30.0;
constexpr double kShopBudget = 60.0;
// A panel's buy waits for its table look-up; this long without the level moving, the press did nothing.
constexpr double kBuyWait = 1.0;
// Slots of the shop's grid, shared by its weapon and skin tabs.
constexpr int kShopSlots = 20;
// A shop tab fills its slots after its table look-up.
constexpr double kShopTabWait = 0.3;
// Claim buttons the mission panel can show at once.
constexpr int kMissionSlots = 12;
// A rewarded video plays before its level arrives.
constexpr double kVideoWait = 5.0;
// Held against something, the character moves less than this.
constexpr float kStuckDistance = 0.5f;
constexpr double kHomeBudget = 20.0;
constexpr double kPushBudget = 12.0;
constexpr double kPlayButtonWait = 30.0;
constexpr int kTutorialFrames = 120;
constexpr double kStageStartWait = 10.0;
constexpr double kStageLimit = 600.0;
// The HUD waits this long after the press before the spawner starts; the
// bot keeps the same rhythm when it stands in for the press.
constexpr double kSpawnDelay = 2.0;
// Lets the stage-end steps (reward, counter, refill) land before the wallet is read.
constexpr double kSettle = 0.5;
// Frames, not seconds: the death fall runs at a tenth of the speed.
constexpr int kDefeatFrames = 60 * 20;
constexpr int kSceneFrames = 600;

constexpr double kRepathInterval = 0.5;
constexpr float kCornerReached = 0.3f;
// Closer than this to an enemy that hunts the character, the bot backs off.
constexpr float kTooClose = 1.8f;
constexpr float kBackOff = 3.0f;
// This long without an enemy losing health, the bot tries another vantage point.
constexpr double kNoProgress = 5.0;
// Where the bot stands in front of a coin wall before walking into it.
constexpr float kWallStandOff = 1.2f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

glm::vec2 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    glm::vec2 d(to.x - from.x, to.z - from.z);
    float length = glm::length(d);
    return length > 1e-4f ? d / length : glm::vec2(0.0f);
}

int AmountEnemy() { return EnemySpawnManager::ins ? EnemySpawnManager::ins->AmountEnemy : 0; }

float Wallet() { return GameManager::ins ? GameManager::ins->coinCurrent : 0.0f; }

bool PlayerDead() { return PlayerManager::ins && PlayerManager::ins->isDie; }

bool Alive(const EnemyComponent* e) {
    return e->gameObject()->activeInHierarchy() && !e->isDie && e->hpCurent > 0.0f;
}

} // namespace

Bot::Bot(Harness& harness, SpendPolicy policy) : harness_(harness), policy_(policy) {}

// The two columns of the panel a stand's spot opens, as the HUD names them.
struct StandColumn {
    const char* column;
    const char* what;
    const char* badge; // the video badge on its buy button
};
struct StandPanel {
    const char* tag;
    StandColumn columns[2];
};
namespace {

const StandPanel kStands[] = {
    {Variable::TagPosUpgrade, {{"Damage", "damage", "adsUpgradeDamage"}, {"Firerate", "fire rate", "adsUpgradeFirerate"}}},
    {Variable::TagPosUpgradePower, {{"Health", "health", "adsUpgradeHealth"}, {"Speed", "speed", "adsUpgradeSpeed"}}},
    {Variable::TagPosUpgradeAI,
     {{"AIDamage", "ally damage", "adsUpgradeAIDamage"}, {"AIFirerate", "ally fire rate", "adsUpgradeAIFirerate"}}},
    {Variable::TagPosUpgradeTrap,
     {{"Spike", "spikes", "adsUpgradeSpoke"}, {"Barricade", "barricade", "adsUpgradeBarricade"}}},
};

std::optional<nlohmann::json> Ui(const std::string& name, const char* property) {
    auto& read = ScenarioHooks::Get().uiProperty;
    return read ? read(name, property) : std::nullopt;
}

bool UiActive(const std::string& name) {
    auto v = Ui(name, "active");
    return v && v->is_boolean() && v->get<bool>();
}

std::optional<float> UiNumber(const std::string& name, size_t skip = 0) {
    auto v = Ui(name, "text");
    if (!v || !v->is_string()) return std::nullopt;
    std::string text = v->get<std::string>();
    if (text.size() <= skip) return std::nullopt;
    char* end = nullptr;
    float n = std::strtof(text.c_str() + skip, &end);
    if (end == text.c_str() + skip) return std::nullopt;
    return n;
}

// What a column shows now: its level, price and whether the world's cap is reached.
std::optional<Offer> ReadColumn(const StandColumn& c) {
    std::string x = c.column;
    if (!UiActive("btnUpgrade" + x)) return std::nullopt;
    auto level = UiNumber("textLevel" + x, 6); // "Level 3"
    if (!level) return std::nullopt;
    Offer o;
    o.what = c.what;
    o.level = static_cast<int>(std::floor(*level + 1e-3f));
    o.top = UiActive("max" + x);
    o.video = UiActive(c.badge);
    auto price = UiNumber("textPrice" + x);
    o.price = price ? *price : 0.0f;
    if (!price) o.top = true;
    return o;
}

} // namespace

std::vector<std::pair<std::string, float>> OwnedLevels() {
    struct Key {
        const char* what;
        const char* key;
        bool floatLevel;
    };
    static const Key kKeys[] = {
        {"damage", Variable::LevelDamageCurrent, false},         {"fire rate", Variable::LevelFireRateCurrent, false},
        {"health", Variable::LevelHealthCurrent, true},          {"speed", Variable::LevelSpeedCurrent, true},
        {"ally damage", Variable::LevelDamageAICurrent, false},  {"ally fire rate", Variable::LevelFireRateAICurrent, false},
        {"spikes", Variable::LevelSpikeCurrent, true},           {"barricade", Variable::LevelBarricadeCurrent, true},
    };
    std::vector<std::pair<std::string, float>> levels;
    for (const Key& k : kKeys)
        levels.emplace_back(k.what, k.floatLevel ? PlayerPrefs::GetFloat(k.key, 1.0f)
                                                 : static_cast<float>(PlayerPrefs::GetInt(k.key, 1)));
    return levels;
}

void Bot::NoteBought(const std::string& what) {
    for (auto& [name, n] : bought_)
        if (name == what) {
            ++n;
            return;
        }
    bought_.emplace_back(what, 1);
}

// The spot of a stand that shows now (its room is built and no stage is on), or null.
GameObject* Bot::StandSpot(const char* tag) const {
    if (!TowerManager::ins) return nullptr;
    for (ShopUpgrade* shop : TowerManager::ins->shopUpgradeList)
        if (shop->posUpgrade && shop->posUpgrade->activeInHierarchy() && shop->posUpgrade->CompareTag(tag))
            return shop->posUpgrade;
    return nullptr;
}

// What the stands that show now offered when last read; a kind whose press
// bought nothing this time counts as capped.
std::vector<Offer> Bot::KnownOffers() const {
    std::vector<Offer> all;
    for (const StandPanel& stand : kStands) {
        if (!StandSpot(stand.tag)) continue;
        for (const StandColumn& c : stand.columns) {
            auto it = seen_.find(c.what);
            if (it == seen_.end()) continue;
            Offer o = it->second;
            if (blocked_.count(o.what)) o.top = true;
            all.push_back(o);
        }
    }
    return all;
}

float Bot::RoomReserve() const {
    DoorUpdate* wall = CheapestWall();
    return wall ? static_cast<float>(wall->coinCountToUpdateTotal - wall->coinCountToUpdateCurrent) : 0.0f;
}

// Reads every stand once it shows, then walks to the stand of what the policy
// picks, until it picks nothing, the time is up or a visit buys nothing.
void Bot::VisitStands(double budget) {
    if (policy_ == SpendPolicy::None || !TowerManager::ins) return;
    blocked_.clear();
    const double end = gameSeconds_ + budget;
    for (int visit = 0; visit < 16 && gameSeconds_ < end && !PlayerDead(); ++visit) {
        const StandPanel* go = nullptr;
        for (const StandPanel& stand : kStands) {
            if (!StandSpot(stand.tag)) continue;
            bool unseen = !seen_.count(stand.columns[0].what) || !seen_.count(stand.columns[1].what);
            if (unseen) {
                go = &stand;
                break;
            }
        }
        bool reading = go != nullptr;
        if (!go) {
            std::vector<Offer> all = KnownOffers();
            auto pick = ChooseOffer(policy_, all, Wallet(), RoomReserve());
            if (!pick) return;
            for (const StandPanel& stand : kStands)
                for (const StandColumn& c : stand.columns)
                    if (all[*pick].what == c.what) go = &stand;
            if (!go) return;
        }
        const size_t blockedBefore = blocked_.size();
        bool bought = BuyAtStand(*go);
        if (!reading && !bought && blocked_.size() == blockedBefore) return;
    }
}

bool Bot::BuyAtStand(const StandPanel& panel) {
    Ref<GameObject> spot(StandSpot(panel.tag));
    if (!spot) return false;
    if (!WalkTo(spot->transform.position(), 0.3f, kHomeBudget)) {
        // Out of reach this time: read as capped, so the next pick is elsewhere.
        for (const StandColumn& c : panel.columns) blocked_.insert(c.what);
        return false;
    }
    Idle(0.5);
    bool any = false;
    auto& hooks = ScenarioHooks::Get();
    for (int guard = 0; guard < 40 && spot && !PlayerDead(); ++guard) {
        for (const StandColumn& c : panel.columns)
            if (auto o = ReadColumn(c)) seen_[c.what] = *o;
        std::vector<Offer> all = KnownOffers();
        auto pick = ChooseOffer(policy_, all, Wallet(), RoomReserve());
        if (!pick) break;
        const StandColumn* column = nullptr;
        for (const StandColumn& c : panel.columns)
            if (all[*pick].what == c.what) column = &c;
        if (!column) break; // the pick is at another stand
        const int before = all[*pick].level;
        const bool byVideo = all[*pick].price > Wallet();
        bool moved = false;
        if (hooks.pressButton && hooks.pressButton(std::string("btnUpgrade") + column->column)) {
            for (double stop = gameSeconds_ + (byVideo ? kVideoWait : kBuyWait); gameSeconds_ < stop && !moved;) {
                Step(glm::vec2(0.0f));
                auto now = ReadColumn(*column);
                moved = now && now->level > before;
            }
        }
        if (!moved) {
            blocked_.insert(column->what);
            continue;
        }
        NoteBought(byVideo ? std::string("video ") + column->what : std::string(column->what));
        any = true;
    }
    return any;
}

// Turret sites that show now: built ones by their upgrade spot (the panel's
// button), the others by their build spot, whose panel's button is in the world
// and is tapped. The turret is one more offer beside what the stands showed.
void Bot::VisitTurrets(double budget) {
    if (policy_ == SpendPolicy::None || !TowerManager::ins) return;
    const double end = gameSeconds_ + budget;
    std::vector<Ref<CastleDefence>> sites;
    for (int id = 1; id <= TowerManager::ins->castleIdCount; ++id)
        if (CastleDefence* c = CastleDefence::WithId(id)) sites.emplace_back(c);
    for (Ref<CastleDefence>& site : sites) {
        for (int guard = 0; guard < 8 && site && gameSeconds_ < end && !PlayerDead(); ++guard) {
            bool built = site->isBuild;
            GameObject* spot = built ? site->posUpgrade : site->PosBuilder;
            if (!spot || !spot->activeInHierarchy()) break;
            if (!WalkTo(spot->transform.position(), 0.3f, kHomeBudget)) break;
            Idle(0.5);
            Offer turret;
            turret.what = "turret";
            turret.level = built ? CastleDefence::StoredLevel(site->id, nullptr) + 1 : 0;
            auto price = UiNumber(built ? "textUpgradeTower" : "textCoinBuildCastle");
            turret.top = !price || (built && UiActive("bgMaxLevelUpgradeTower"));
            turret.price = price ? *price : 0.0f;
            std::vector<Offer> all = KnownOffers();
            all.push_back(turret);
            auto pick = ChooseOffer(policy_, all, Wallet(), RoomReserve());
            if (!pick || *pick != all.size() - 1) break;
            const float before = Wallet();
            auto& hooks = ScenarioHooks::Get();
            bool acted = false;
            if (built) {
                acted = hooks.pressButton && hooks.pressButton("btnUpgradeTower");
            } else if (PopUpManager::ins && PopUpManager::ins->buttonUnlockCastle && hooks.tapWorld) {
                acted = hooks.tapWorld(PopUpManager::ins->buttonUnlockCastle->transform.position());
            }
            bool paid = false;
            for (double stop = gameSeconds_ + kBuyWait; acted && gameSeconds_ < stop && !paid;) {
                Step(glm::vec2(0.0f));
                paid = Wallet() < before - 0.5f;
            }
            if (!paid) break;
            NoteBought(built ? "turret level" : "turret");
            // Off the spot and back, so its panel opens afresh for the next level.
            WalkTo(home_, 0.5f, 3.0);
        }
    }
}

// Weapon pedestals in the built rooms: the bot steps on the spot, reads the
// gem price on the panel and, when its gems cover it, taps the panel's world
// button; the bought weapon goes into the character's hands.
bool Bot::TakePedestalWeapons(double budget) {
    bool took = false;
    if (policy_ == SpendPolicy::None || !TowerManager::ins) return took;
    const double end = gameSeconds_ + budget;
    std::vector<Ref<ItemUnlockGun>> pedestals;
    for (BaseTower* tower : TowerManager::ins->listBaseTower)
        if (tower->gameObject()->activeInHierarchy())
            for (ItemUnlockGun* p : tower->gameObject()->GetComponentsInChildren<ItemUnlockGun>()) pedestals.emplace_back(p);
    for (Ref<ItemUnlockGun>& pedestal : pedestals) {
        if (gameSeconds_ >= end || PlayerDead()) return took;
        if (!pedestal || pedestal->retired()) continue;
        GameObject* spot = nullptr;
        for (GameObject* child : pedestal->gameObject()->children())
            if (child->CompareTag(Variable::TagPositionUnlockGun) && child->activeInHierarchy()) spot = child;
        if (!spot || !WalkTo(spot->transform.position(), 0.3f, kHomeBudget)) continue;
        Idle(0.5);
        const float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
        auto price = UiNumber("unlockPrice");
        auto& hooks = ScenarioHooks::Get();
        if (!price || *price > gems || !PopUpManager::ins || !PopUpManager::ins->buttonUnlockGun || !hooks.tapWorld)
            continue;
        if (!hooks.tapWorld(PopUpManager::ins->buttonUnlockGun->transform.position())) continue;
        for (double stop = gameSeconds_ + kBuyWait; gameSeconds_ < stop;) {
            Step(glm::vec2(0.0f));
            if (PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) < gems - 0.5f) {
                NoteBought("pedestal weapon");
                took = true;
                break;
            }
        }
        WalkTo(home_, 0.5f, 3.0);
    }
    return took;
}

// The ally is hired by a rewarded video at its side button, once it shows;
// only the videos policy watches one.
void Bot::HireAlly() {
    if (policy_ != SpendPolicy::Videos || !UiActive("btnAddAI")) return;
    auto& hooks = ScenarioHooks::Get();
    if (!hooks.pressButton || !hooks.pressButton("btnAddAI")) return;
    for (double stop = gameSeconds_ + kVideoWait; gameSeconds_ < stop;) {
        Step(glm::vec2(0.0f));
        if (!UiActive("btnAddAI")) {
            NoteBought("video ally");
            return;
        }
    }
}

// The drone chest lands in its room once the room is built; the character
// opens it by walking into it, as a player does.
void Bot::OpenDroneChest() {
    if (policy_ == SpendPolicy::None || PlayerPrefs::GetInt(Variable::IsAddDrone, 0) != 0) return;
    GameObject* chest = SceneManager::FindWithTag(Variable::TagChestUnlockDrone);
    if (!chest || !chest->activeInHierarchy()) return;
    Ref<GameObject> target(chest);
    for (double end = gameSeconds_ + kHomeBudget; gameSeconds_ < end && target && !PlayerDead();) {
        if (PlayerPrefs::GetInt(Variable::IsAddDrone, 0) != 0) {
            NoteBought("drone");
            break;
        }
        bool arrived = false;
        glm::vec3 at = target->transform.position();
        glm::vec2 axes = SteerTo(at, 0.2f, &arrived);
        // Standing at its side, lean in until the touch opens it.
        Step(arrived ? FlatDirection(PlayerPosition(), at) : axes);
    }
    WalkTo(home_, 0.5f, 3.0);
}

// A press in the shop that took, and the wait while the tab fills its slots.
bool Bot::PressInShop(const std::string& button) {
    if (!ScenarioHooks::Get().pressButton(button)) return false;
    Idle(kShopTabWait);
    return true;
}

// What a slot of the open shop tab shows: the highlight of the held one, a gem
// price for sale, a lock or a video badge (neither buys with gems), or nothing
// on an owned one.
std::vector<ShopItem> Bot::ReadShopTab(bool weapon) {
    std::vector<ShopItem> items;
    for (int i = 0; i < kShopSlots; ++i) {
        const std::string n = std::to_string(i);
        if (!UiActive("itemBtn" + n) || UiActive("LockPanel" + n) || UiActive("AdsPanel" + n)) continue;
        ShopItem it;
        it.weapon = weapon;
        it.slot = i;
        it.held = UiActive("selectItem" + n);
        it.forSale = UiActive("pricePanel" + n);
        auto price = it.forSale ? UiNumber("priceText" + n) : std::nullopt;
        if (it.forSale && !price) continue;
        if (price) shopPrices_[{weapon, i}] = *price;
        auto known = shopPrices_.find({weapon, i});
        it.price = known != shopPrices_.end() ? known->second : 0.0f;
        it.owned = !it.forSale;
        items.push_back(it);
    }
    return items;
}

// The held weapon's damage per hundredth of a second between shots, from the
// figures of the shop's information box (its fire-rate figure is that pause).
std::optional<float> Bot::HeldWeaponWorth() const {
    auto damage = UiNumber("infoGunDamage");
    auto pause = UiNumber("infoGunFireRate");
    if (!damage || !pause || *pause <= 0.0f) return std::nullopt;
    return *damage / *pause;
}

// In the open weapon tab: every owned weapon taken in hand in turn and its
// figures read; the best of them is held at the end.
void Bot::HoldBestWeapon() {
    auto& hooks = ScenarioHooks::Get();
    std::optional<int> best;
    float bestWorth = 0.0f;
    // The held one first: its figures show already, before another is taken in hand.
    std::vector<ShopItem> owned = ReadShopTab(true);
    std::stable_partition(owned.begin(), owned.end(), [](const ShopItem& it) { return it.held; });
    for (const ShopItem& it : owned) {
        if (!it.owned) continue;
        if (!it.held && !PressInShop("itemBtn" + std::to_string(it.slot))) continue;
        auto worth = HeldWeaponWorth();
        if (worth && (!best || *worth > bestWorth)) {
            best = it.slot;
            bestWorth = *worth;
        }
    }
    if (best && !UiActive("selectItem" + std::to_string(*best))) {
        hooks.pressButton("itemBtn" + std::to_string(*best));
        Idle(kShopTabWait);
    }
}

// The shop behind the items button: weapons and skins bought with gems as the
// policy picks, a bought slot going on at once. When the weapons owned have
// changed (one bought here or taken from a pedestal), the best of them by its
// figures is taken in hand.
void Bot::VisitShop(bool newWeapon) {
    if (policy_ == SpendPolicy::None || !UiActive("btnInventory")) return;
    auto& hooks = ScenarioHooks::Get();
    if (!hooks.pressButton || !PressInShop("btnInventory")) return;
    auto gems = [] { return PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f); };
    for (int guard = 0; guard < 8; ++guard) {
        if (!PressInShop("btnGunIn")) break;
        std::vector<ShopItem> items = ReadShopTab(true);
        if (!PressInShop("btnSkinIn")) break;
        std::vector<ShopItem> skins = ReadShopTab(false);
        items.insert(items.end(), skins.begin(), skins.end());
        auto pick = ChooseShopItem(policy_, items, gems());
        if (!pick) break;
        const ShopItem it = items[*pick];
        if (!PressInShop(it.weapon ? "btnGunIn" : "btnSkinIn")) break;
        const float before = gems();
        if (!PressInShop("itemBtn" + std::to_string(it.slot))) break;
        if (gems() > before - 0.5f) break;
        NoteBought(it.weapon ? "shop weapon" : "skin");
        newWeapon = newWeapon || it.weapon;
    }
    if (newWeapon && PressInShop("btnGunIn")) HoldBestWeapon();
    hooks.pressButton("btnHideInvetory");
    Idle(kShopTabWait);
}

// The mission panel when its badge shows: every finished mission and
// achievement, and the calendar's gift for the day, claimed by their buttons.
void Bot::ClaimRewards() {
    if (policy_ == SpendPolicy::None || !UiActive("notiIconMission")) return;
    auto& hooks = ScenarioHooks::Get();
    if (!hooks.pressButton || !hooks.pressButton("btnMission")) return;
    Idle(0.3);
    for (const char* tab : {"btnDailyMission", "btnAchievement", "btnDailyReward"}) {
        if (!hooks.pressButton(tab)) continue;
        Idle(0.3);
        for (int slot = 0; slot < kMissionSlots; ++slot)
            if (hooks.pressButton("btnClaim" + std::to_string(slot))) {
                NoteBought("claimed reward");
                Idle(0.3);
            }
        for (int day = 1; day <= 7; ++day)
            if (hooks.pressButton("btnFree" + std::to_string(day))) {
                NoteBought("claimed reward");
                Idle(0.3);
            }
    }
    hooks.pressButton("btnCloseMission");
    Idle(0.3);
}

glm::vec3 Bot::PlayerPosition() const {
    if (GameManager::ins && GameManager::ins->Player) return GameManager::ins->Player->transform.position();
    return home_;
}

bool Bot::HudPresent() const {
    auto& hooks = ScenarioHooks::Get();
    return hooks.uiProperty && hooks.uiProperty("btnPlay", "active").has_value();
}

void Bot::Step(glm::vec2 axes) {
    harness_.HoldJoystick(axes);
    harness_.Frame();
    gameSeconds_ += Time::deltaTime;
}

void Bot::Idle(double seconds) {
    for (double end = gameSeconds_ + seconds; gameSeconds_ < end;) Step(glm::vec2(0.0f));
}

bool Bot::Enter() {
    if (!harness_.Load("GamePlay")) return false;
    if (!GameManager::ins || !GameManager::ins->Player) return false;
    playMethod_ = HudPresent() ? PlayMethod::PlayButton : PlayMethod::SpawnerCall;
    return WaitForScene();
}

// Runs frames until a requested load is done, then takes the new scene's bearings.
bool Bot::WaitForScene() {
    for (int i = 0; i < kSceneFrames; ++i) {
        Scene& active = SceneManager::GetActiveScene();
        if (!SceneManager::HasPendingLoad() && active.framesRun() >= 1 && GameManager::ins && GameManager::ins->Player)
            break;
        Step(glm::vec2(0.0f));
    }
    if (SceneManager::HasPendingLoad() || !GameManager::ins || !GameManager::ins->Player) return false;
    home_ = PlayerPosition();
    world_ = PlayerPrefs::GetInt(Variable::ThemeCurrent, 1);
    corners_.clear();
    pathGoal_ = glm::vec3(1e9f);
    doorOpen_.clear();
    // A new world has its own caps and stands: read them afresh.
    seen_.clear();
    return true;
}

glm::vec2 Bot::SteerTo(const glm::vec3& to, float within, bool* arrived) {
    glm::vec3 pos = PlayerPosition();
    if (arrived) *arrived = false;
    if (glm::distance(to, pathGoal_) > 0.25f || gameSeconds_ >= repathAt_) {
        pathGoal_ = to;
        repathAt_ = gameSeconds_ + kRepathInterval;
        corners_.clear();
        // No path (the goal is outside behind a standing door): walk straight and let walls stop us.
        if (!NavMeshWorld::Of(SceneManager::GetActiveScene()).CalculatePath(pos, to, &corners_)) corners_.clear();
    }
    glm::vec3 goal = corners_.empty() ? to : corners_.back();
    if (FlatDistance(pos, to) <= within || FlatDistance(pos, goal) <= within) {
        if (arrived) *arrived = true;
        return glm::vec2(0.0f);
    }
    while (corners_.size() > 1 && FlatDistance(pos, corners_.front()) <= kCornerReached)
        corners_.erase(corners_.begin());
    glm::vec3 aim = corners_.empty() ? to : corners_.front();
    return FlatDirection(pos, aim);
}

bool Bot::WalkTo(const glm::vec3& to, float within, double budget) {
    for (double end = gameSeconds_ + budget; gameSeconds_ < end && !PlayerDead();) {
        bool arrived = false;
        glm::vec2 axes = SteerTo(to, within, &arrived);
        if (arrived) return true;
        Step(axes);
    }
    return false;
}

// The tutorial's steps, as a new player meets them: a first move ends the move step
// (and brings the repair spots back); a side button lifted under the overlay is pressed,
// and the panel it opens is closed again.
void Bot::FollowTutorial() {
    if (!TutManager::ins) return;
    for (int i = 0; i < kTutorialFrames && TutManager::ins && TutManager::ins->tutMovePanel &&
                    TutManager::ins->tutMovePanel->activeInHierarchy();
         ++i)
        Step(glm::vec2(1.0f, 0.0f));
    auto& hooks = ScenarioHooks::Get();
    for (int i = 0; i < kTutorialFrames && TutManager::ins && TutManager::ins->OverlayTaken(); ++i) {
        Step(glm::vec2(0.0f));
        UIElement* overlay = UIManager::ins ? UIManager::ins->tut : nullptr;
        if (!overlay || !overlay->activeInHierarchy() || !hooks.pressButton) continue;
        for (const char* name : {"btnInventory", "btnMission", "btnFixAll", "btnAddAI"}) {
            UIElement* lifted = overlay->Find(name);
            if (!lifted || !lifted->activeInHierarchy()) continue;
            hooks.pressButton(name);
            Step(glm::vec2(0.0f));
            break;
        }
        for (const char* close : {"btnHideInvetory", "btnCloseMission"}) hooks.pressButton(close);
    }
    Idle(0.5);
}

// The upgrade-shop step a built room leads to: walk onto the stand's spot, try the weapon
// damage level the hint points at (bought or not, the try ends the step), and walk off.
void Bot::FollowUpgradeShopStep() {
    TutManager* tut = TutManager::ins;
    if (!tut || !tut->tutGotoUpgradeShop || !tut->tutGotoUpgradeShop->activeInHierarchy()) return;
    GameObject* spot = SceneManager::FindWithTag(Variable::TagPosUpgrade);
    if (!spot) return;
    WalkTo(spot->transform.position(), 0.3f, kHomeBudget);
    Idle(0.5);
    auto& hooks = ScenarioHooks::Get();
    if (TutManager::ins && TutManager::ins->tutUpgrade && TutManager::ins->tutUpgrade->activeInHierarchy() &&
        hooks.pressButton)
        hooks.pressButton("btnUpgradeDamage");
    Idle(0.5);
}

void Bot::PrepareBase() {
    FollowTutorial();
    ClaimRewards();
    HireAlly();
    RepairDoors(kRepairBudget);
    PayCheapestWall(kPayBudget);
    FollowUpgradeShopStep();
    VisitStands(kShopBudget);
    VisitTurrets(kShopBudget);
    const bool pedestal = TakePedestalWeapons(kShopBudget);
    OpenDroneChest();
    VisitShop(pedestal);
    WalkTo(home_, 0.5f, kHomeBudget);
    // Standing still before the press, as a person lets go of the joystick.
    Step(glm::vec2(0.0f));
}

// Repair spots show only for damaged doors between stages; stepping on one repairs its door.
void Bot::RepairDoors(double budget) {
    std::vector<const Door*> givenUp;
    for (double end = gameSeconds_ + budget; gameSeconds_ < end && TowerManager::ins && !PlayerDead();) {
        glm::vec3 pos = PlayerPosition();
        Door* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Door* d : TowerManager::ins->listDoor) {
            if (!d->posBuildDoorCor || !d->posBuildDoorCor->activeInHierarchy()) continue;
            if (std::find(givenUp.begin(), givenUp.end(), d) != givenUp.end()) continue;
            float dist = FlatDistance(pos, d->posBuildDoorCor->transform.position());
            if (dist < best) {
                best = dist;
                nearest = d;
            }
        }
        if (!nearest) return;
        Ref<GameObject> spot(nearest->posBuildDoorCor);
        glm::vec3 at = spot->transform.position();
        bool repaired = false;
        for (double stop = std::min(end, gameSeconds_ + budget / 2); gameSeconds_ < stop && !PlayerDead();) {
            if (!spot || !spot->activeInHierarchy()) {
                repaired = true;
                break;
            }
            bool arrived = false;
            glm::vec2 axes = SteerTo(at, 0.1f, &arrived);
            Step(arrived ? FlatDirection(PlayerPosition(), at) * 0.3f : axes);
        }
        if (!repaired) givenUp.push_back(nearest);
    }
}

DoorUpdate* Bot::CheapestWall() const {
    if (!TowerManager::ins) return nullptr;
    DoorUpdate* cheapest = nullptr;
    int best = std::numeric_limits<int>::max();
    for (BaseTower* tower : TowerManager::ins->listBaseTower) {
        if (!tower->gameObject()->activeInHierarchy()) continue;
        for (DoorUpdate* spot : tower->gameObject()->GetComponentsInChildren<DoorUpdate>()) {
            if (spot->isEnoughToUpdate || spot->coinCountToUpdateTotal <= 0 || !spot->wallUpdate) continue;
            if (!spot->wallUpdate->activeInHierarchy() || !spot->wallUpdate->CompareTag(Variable::TagWallUpdate))
                continue;
            int missing = spot->coinCountToUpdateTotal - spot->coinCountToUpdateCurrent;
            if (missing > 0 && missing < best) {
                best = missing;
                cheapest = spot;
            }
        }
    }
    return cheapest;
}

// Walks into the cheapest coin wall when the wallet covers what it still lacks,
// and keeps leaning on it while the coins flow in; then the next one, if affordable.
void Bot::PayCheapestWall(double budget) {
    for (double end = gameSeconds_ + budget; gameSeconds_ < end && !PlayerDead();) {
        DoorUpdate* found = CheapestWall();
        if (!found) return;
        int missing = found->coinCountToUpdateTotal - found->coinCountToUpdateCurrent;
        if (Wallet() < static_cast<float>(missing)) return;
        Ref<DoorUpdate> spot(found);
        GameObject* room = found->gameObject()->parent() ? found->gameObject()->parent()->parent() : nullptr;
        glm::vec3 wall = found->wallUpdate->transform.position();
        glm::vec3 inside = room ? room->transform.position() : home_;
        glm::vec2 in = FlatDirection(wall, inside);
        glm::vec3 stand = wall + glm::vec3(in.x, 0.0f, in.y) * kWallStandOff;
        if (!WalkTo(stand, 0.25f, end - gameSeconds_)) return;
        for (double stop = gameSeconds_ + kPushBudget; gameSeconds_ < stop && spot && !spot->isEnoughToUpdate;) {
            if (Wallet() < 1.0f) break;
            Step(-in);
        }
        if (!spot || !spot->isEnoughToUpdate) return;
        // Step back off the wall so the deposit contact ends and the new room settles.
        WalkTo(stand, 0.25f, 2.0);
    }
}

bool Bot::PressPlay() {
    if (playMethod_ == PlayMethod::PlayButton) {
        auto& hooks = ScenarioHooks::Get();
        for (double end = gameSeconds_ + kPlayButtonWait; gameSeconds_ < end;) {
            // A bonus or survival-kind stage starts from its own button in the play button's place.
            for (const char* play : {"btnPlay", "btnLevelBonus", "btnSurvival"})
                if (hooks.pressButton && hooks.pressButton(play)) return true;
            Step(glm::vec2(0.0f));
        }
        return false;
    }
    // Without the HUD the bot does what its play button would: the base's turn
    // switch, the delay, then the spawner.
    Inspect::Call("TowerManager.StartTurn");
    Idle(kSpawnDelay);
    return Inspect::Call("EnemySpawnManager.StartStage");
}

bool Bot::WaitForStageStart() {
    for (double end = gameSeconds_ + kStageStartWait; gameSeconds_ < end; Step(glm::vec2(0.0f)))
        if (AmountEnemy() > 0) return true;
    return false;
}

// The enemy that matters most now: one hunting the character, else the one
// closest to hitting its door, with doors that have less left counting first.
EnemyComponent* Bot::PickThreat() const {
    GameObject* player = GameManager::ins ? GameManager::ins->Player : nullptr;
    glm::vec3 pos = PlayerPosition();
    EnemyComponent* hunter = nullptr;
    EnemyComponent* raider = nullptr;
    float hunterBest = std::numeric_limits<float>::max();
    float raiderBest = std::numeric_limits<float>::max();
    for (EnemyComponent* e : EnemyRegistry::Live()) {
        if (!Alive(e)) continue;
        glm::vec3 at = e->transform().position();
        if (e->Target && e->Target == player) {
            float d = FlatDistance(pos, at);
            if (d < hunterBest) {
                hunterBest = d;
                hunter = e;
            }
            continue;
        }
        float score = e->Target ? FlatDistance(at, e->Target->transform.position()) : FlatDistance(pos, at);
        if (const Door* door = e->Target ? e->Target->GetComponent<Door>() : nullptr) score += 3.0f * door->hpCurrent;
        if (score < raiderBest) {
            raiderBest = score;
            raider = e;
        }
    }
    return hunter ? hunter : raider;
}

// The fight goes on while enemies lose health. When none has for a while
// (the bot is pressed into a corner, or it and an enemy stand on either side
// of a wall), the bot moves to another vantage point: the centre of a built
// room or a door's repair spot, the untried one nearest to the threat first.
glm::vec2 Bot::FightAxes() {
    NoteProgress();
    EnemyComponent* threat = PickThreat();
    if (!threat) {
        vantage_.reset();
        return SteerTo(home_, 0.5f);
    }
    glm::vec3 pos = PlayerPosition();
    glm::vec3 at = threat->transform().position();
    GameObject* player = GameManager::ins ? GameManager::ins->Player : nullptr;
    bool hunting = player && threat->Target == player;
    if (hunting && FlatDistance(pos, at) < kTooClose) {
        glm::vec2 away = FlatDirection(at, pos);
        glm::vec3 to = pos + glm::vec3(away.x, 0.0f, away.y) * kBackOff;
        NavMeshWorld::Of(SceneManager::GetActiveScene()).SamplePosition(to, kBackOff, &to);
        return SteerTo(to, 0.2f);
    }
    if (gameSeconds_ - progressAt_ > kNoProgress) {
        vantage_ = NextVantage(at);
        progressAt_ = gameSeconds_;
    }
    if (vantage_) return SteerTo(*vantage_, 0.5f);

    // The gun fires by itself at a target it can see: stand and let it.
    PlayerController* controller = PlayerController::ins;
    if (controller && controller->enemyMinDistance && controller->CheckEnemyRaycast()) return glm::vec2(0.0f);
    if (hunting) return SteerTo(at, 2.0f);
    const Door* door = threat->Target ? threat->Target->GetComponent<Door>() : nullptr;
    glm::vec3 post = door && door->posBuildDoorCor ? door->posBuildDoorCor->transform.position() : at;
    return SteerTo(post, 0.5f);
}

// Where the character stands and what the bot was after, for a stall's report.
std::string Bot::Doing() const {
    glm::vec3 pos = PlayerPosition();
    char at[96];
    std::snprintf(at, sizeof at, "at (%.1f, %.1f)", pos.x, pos.z);
    std::string what = std::string(at) + ", ";
    if (vantage_) {
        std::snprintf(at, sizeof at, "walking to the vantage point (%.1f, %.1f)", vantage_->x, vantage_->z);
        what += at;
    } else if (const EnemyComponent* e = PickThreat()) {
        glm::vec3 t = e->transform().position();
        std::snprintf(at, sizeof at, "going after the enemy at (%.1f, %.1f)", t.x, t.z);
        what += at;
    } else {
        what += "with no enemy in sight";
    }
    return what + ", " + std::to_string(AmountEnemy()) + " enemies left";
}

void Bot::NoteProgress() {
    float health = 0.0f;
    for (const EnemyComponent* e : EnemyRegistry::Live())
        if (Alive(e)) health += e->hpCurent;
    int amount = AmountEnemy();
    // New enemies raise the sum; only a drop in health or in the count is headway.
    if (health < enemyHealth_ - 1e-3f || amount < enemyAmount_) {
        progressAt_ = gameSeconds_;
        vantage_.reset();
        tried_.clear();
    }
    enemyHealth_ = health;
    enemyAmount_ = amount;
}

glm::vec3 Bot::NextVantage(const glm::vec3& threat) {
    std::vector<glm::vec3> points;
    if (TowerManager::ins) {
        for (BaseTower* tower : TowerManager::ins->listBaseTower)
            if (tower->gameObject()->activeInHierarchy()) points.push_back(tower->transform().position());
        for (const Door* d : TowerManager::ins->listDoor)
            if (d->posBuildDoorCor) points.push_back(d->posBuildDoorCor->transform.position());
    }
    points.push_back(home_);
    auto untried = [&](const glm::vec3& p) {
        return std::none_of(tried_.begin(), tried_.end(), [&](const glm::vec3& t) { return FlatDistance(t, p) < 0.5f; });
    };
    if (std::none_of(points.begin(), points.end(), untried)) tried_.clear();
    const glm::vec3* best = nullptr;
    for (const glm::vec3& p : points)
        if (untried(p) && (!best || FlatDistance(p, threat) < FlatDistance(*best, threat))) best = &p;
    tried_.push_back(*best);
    return *best;
}

void Bot::StartWatching() {
    progressAt_ = gameSeconds_;
    enemyHealth_ = 0.0f;
    enemyAmount_ = 0;
    vantage_.reset();
    tried_.clear();
    lastHp_ = PlayerManager::ins ? PlayerManager::ins->hpCurrent : 0.0f;
    doorOpen_.clear();
    if (TowerManager::ins)
        for (const Door* d : TowerManager::ins->listDoor) doorOpen_[d] = d->isOpened;
}

void Bot::Watch(StageOutcome& out) {
    if (PlayerManager::ins) {
        float hp = PlayerManager::ins->hpCurrent;
        if (hp < lastHp_) ++out.hitsTaken;
        lastHp_ = hp;
    }
    if (!TowerManager::ins) return;
    for (const Door* d : TowerManager::ins->listDoor) {
        auto it = doorOpen_.find(d);
        if (it != doorOpen_.end() && !it->second && d->isOpened) ++out.doorsBroken;
        doorOpen_[d] = d->isOpened;
    }
}

void Bot::EndOfStage(bool won) {
    if (won && playMethod_ == PlayMethod::SpawnerCall) {
        // What the HUD's end of turn does for the base and the character.
        Inspect::Call("TowerManager.EndTurn");
        Inspect::Call("PlayerManager.EndTurn");
    }
    Idle(kSettle);
}

bool Bot::Replay() {
    if (playMethod_ == PlayMethod::PlayButton) {
        auto& hooks = ScenarioHooks::Get();
        for (int i = 0; i < kDefeatFrames; ++i) {
            if (hooks.pressButton && hooks.pressButton("btnReplay")) return WaitForScene();
            Step(glm::vec2(0.0f));
        }
        return false;
    }
    // No defeat panel: wait out the fall, then reload the scene as its replay button does.
    for (int i = 0; i < kDefeatFrames && Time::timeScale != 1.0f; ++i) Step(glm::vec2(0.0f));
    SceneManager::LoadScene("GamePlay");
    return WaitForScene();
}

// After a boss stage the world-complete panel leads on: its button, as a player presses it. A
// scene without the HUD loads the stage scene itself.
bool Bot::NextWorld() {
    if (playMethod_ != PlayMethod::PlayButton) {
        SceneManager::LoadScene("GamePlay");
        return WaitForScene();
    }
    auto& hooks = ScenarioHooks::Get();
    const Scene* before = &SceneManager::GetActiveScene();
    bool pressed = false;
    for (int i = 0; i < kSceneFrames && !pressed; ++i) {
        pressed = hooks.pressButton && hooks.pressButton("btnNextTheme");
        Step(glm::vec2(0.0f));
    }
    if (!pressed) return false;
    // The button's load waits out the transition and may pass through the hand-over scene.
    bool left = false;
    for (int i = 0; i < kSceneFrames; ++i) {
        const Scene& active = SceneManager::GetActiveScene();
        if (SceneManager::HasPendingLoad() || &active != before || active.name() != "GamePlay") left = true;
        if (left && active.name() == "GamePlay" && !SceneManager::HasPendingLoad() && active.framesRun() >= 1) break;
        Step(glm::vec2(0.0f));
    }
    return left && WaitForScene();
}

StageOutcome Bot::PlayStage() {
    StageOutcome out;
    out.stage = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
    if (!GameManager::ins || PlayerDead()) {
        out.why = "the character is not in play";
        return out;
    }
    bought_.clear();
    const float walletBefore = Wallet();
    const float gemsBefore = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
    PrepareBase();
    out.bought = bought_;
    out.coinsSpent = std::max(0.0f, walletBefore - Wallet());
    out.gemsSpent = std::max(0.0f, gemsBefore - PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f));
    const float coinsBefore = Wallet();
    const float gemsStart = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
    auto owned = [&] {
        out.gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) - gemsStart;
        out.levels = OwnedLevels();
    };
    const double start = gameSeconds_;
    StartWatching();
    auto finish = [&] {
        out.seconds = gameSeconds_ - start;
        out.coins = Wallet() - coinsBefore;
    };
    if (!PressPlay()) {
        finish();
        out.why = "the play button never showed";
        return out;
    }
    int most = 0;
    if (!WaitForStageStart()) {
        finish();
        out.why = "the stage never started";
        return out;
    }
    double killAt = gameSeconds_;
    int lastAmount = AmountEnemy();
    double stillSince = gameSeconds_;
    glm::vec3 stillAt = PlayerPosition();
    while (true) {
        most = std::max(most, AmountEnemy());
        if (AmountEnemy() < lastAmount) killAt = gameSeconds_;
        lastAmount = AmountEnemy();
        if (PlayerDead()) {
            out.result = StageOutcome::Result::Lost;
            break;
        }
        if (AmountEnemy() == 0) {
            out.result = StageOutcome::Result::Won;
            break;
        }
        if (gameSeconds_ - start > kStageLimit) {
            out.why = "no end after " + std::to_string(static_cast<int>(kStageLimit)) + " s";
            break;
        }
        if (gameSeconds_ - killAt > noKillLimit_) {
            out.result = StageOutcome::Result::Stalled;
            out.why = "no kill for " + FormatNumber(noKillLimit_) + " s, " + Doing();
            break;
        }
        glm::vec2 axes = FightAxes();
        glm::vec3 pos = PlayerPosition();
        if (glm::length(axes) < 1e-3f || FlatDistance(pos, stillAt) > kStuckDistance) {
            stillSince = gameSeconds_;
            stillAt = pos;
        } else if (gameSeconds_ - stillSince > stuckLimit_) {
            out.result = StageOutcome::Result::Stalled;
            out.why = "the character is stuck, " + Doing();
            break;
        }
        Step(axes);
        Watch(out);
    }
    out.kills = most - AmountEnemy();
    out.seconds = gameSeconds_ - start;
    out.wallet = Wallet();
    if (out.result == StageOutcome::Result::Won) {
        EndOfStage(true);
        out.coins = Wallet() - coinsBefore;
        out.wallet = Wallet();
        owned();
        // A cleared world moves on to the next one, which is a new scene.
        if (PlayerPrefs::GetInt(Variable::ThemeCurrent, 1) != world_ && !NextWorld())
            out.why = "the next world did not load";
        return out;
    }
    out.coins = Wallet() - coinsBefore;
    owned();
    if (out.result == StageOutcome::Result::Lost && !Replay()) out.why = "the replay did not start";
    // The character fell, but a turret or the ally killed the last enemies during
    // the fall: the game counted the stage as cleared and moved on, and so does the report.
    if (out.result == StageOutcome::Result::Lost && out.why.empty() &&
        PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, out.stage) > out.stage)
        out.result = StageOutcome::Result::Won;
    return out;
}

} // namespace fw
