#pragma once

#include "app/SpendPolicy.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fw {

class Door;
class GameObject;
struct StandPanel;
class DoorUpdate;
class EnemyComponent;
class Harness;

// What happened in one attempt at a normal-mode stage.
struct StageOutcome {
    enum class Result { Won, Lost, Stalled };
    int stage = 0;
    Result result = Result::Stalled;
    double seconds = 0.0; // game time from the press of play to the win or the defeat
    int kills = 0;
    float coins = 0.0f; // change of the wallet over the stage
    int hitsTaken = 0;
    int doorsBroken = 0;
    std::string why; // for a stalled stage: what never happened
    // Levels bought at the stands before the stage, by kind, in the order first bought.
    std::vector<std::pair<std::string, int>> bought;
    std::optional<float> wallet; // coins after the stage; unset where nobody read it
    float coinsSpent = 0.0f;     // on coin walls, repairs and levels before the stage
    float gems = 0.0f;           // change of the gems over the stage
    float gemsSpent = 0.0f;
    // Levels owned after the stage, by the names of the stage line.
    std::vector<std::pair<std::string, float>> levels;
};

// The levels the save holds now, by the names of the stage line.
std::vector<std::pair<std::string, float>> OwnedLevels();

// Plays normal-mode stages the way a person does, through the joystick and
// the HUD's buttons only: repairs broken doors and pays into the cheapest coin
// wall between stages, presses play, walks along navmesh paths to where the
// enemies are and back, and presses replay after a defeat. The one thing it
// reads that a person could not is the game's state, to decide where to go.
class Bot {
public:
    // How a stage gets started: the HUD's play button once the HUD is in the
    // scene, otherwise the spawner's call with the base's turn switch around it.
    enum class PlayMethod { PlayButton, SpawnerCall };

    explicit Bot(Harness& harness, SpendPolicy policy = SpendPolicy::Balanced);

    // Loads "GamePlay"; false when it does not start.
    bool Enter();
    // One stage: prepare the base, play it to its end and, after a defeat, replay.
    StageOutcome PlayStage();

    PlayMethod playMethod() const { return playMethod_; }
    // A fight with no kill for `noKill` seconds, or with the joystick held and
    // the character not moving for `stuck`, is a stall.
    void SetStallLimits(double noKill, double stuck) {
        noKillLimit_ = noKill;
        stuckLimit_ = stuck;
    }
    // Scaled game time of every frame the bot has run.
    double gameSeconds() const { return gameSeconds_; }

private:
    // One frame with the joystick held at `axes` (x: right, y: world forward).
    void Step(glm::vec2 axes);
    void Idle(double seconds);
    // Axes that walk the character along a navmesh path to `to`; zero once within `within`.
    glm::vec2 SteerTo(const glm::vec3& to, float within, bool* arrived = nullptr);
    bool WalkTo(const glm::vec3& to, float within, double budget);

    void FollowTutorial();
    void FollowUpgradeShopStep();
    void PrepareBase();
    void RepairDoors(double budget);
    void PayCheapestWall(double budget);
    DoorUpdate* CheapestWall() const;
    // Walks from stand to stand, reading the panels' columns and buying what the policy picks.
    void VisitStands(double budget);
    void VisitTurrets(double budget);
    void ClaimRewards();
    void HireAlly();
    void OpenDroneChest();
    void VisitShop(bool newWeapon);
    void HoldBestWeapon();
    bool PressInShop(const std::string& button);
    std::vector<ShopItem> ReadShopTab(bool weapon);
    std::optional<float> HeldWeaponWorth() const;
    // True when a weapon was taken.
    bool TakePedestalWeapons(double budget);
    bool BuyAtStand(const struct StandPanel& panel);
    GameObject* StandSpot(const char* tag) const;
    std::vector<Offer> KnownOffers() const;
    float RoomReserve() const;
    void NoteBought(const std::string& what);

    bool PressPlay();
    bool WaitForStageStart();
    // Fight steering for one frame.
    glm::vec2 FightAxes();
    void NoteProgress();
    std::string Doing() const;
    glm::vec3 NextVantage(const glm::vec3& threat);
    EnemyComponent* PickThreat() const;
    void EndOfStage(bool won);
    bool Replay();
    bool WaitForScene();
    bool NextWorld();

    // Per-frame bookkeeping of hits and broken doors during a stage.
    void Watch(StageOutcome& out);
    void StartWatching();

    glm::vec3 PlayerPosition() const;
    bool HudPresent() const;

    Harness& harness_;
    SpendPolicy policy_;
    double noKillLimit_ = 120.0;
    double stuckLimit_ = 30.0;
    PlayMethod playMethod_ = PlayMethod::SpawnerCall;
    // What each column showed when its stand was last visited, by kind.
    std::map<std::string, Offer> seen_;
    std::set<std::string> blocked_;
    std::vector<std::pair<std::string, int>> bought_;
    // Gem prices the shop's slots showed while for sale, by tab and slot: an
    // owned slot no longer shows its price.
    std::map<std::pair<bool, int>, float> shopPrices_;
    double gameSeconds_ = 0.0;
    int world_ = 1;
    glm::vec3 home_{0.0f};

    std::vector<glm::vec3> corners_;
    glm::vec3 pathGoal_{1e9f};
    double repathAt_ = 0.0;

    // Headway of the fight: the enemies' health and count, and when either last fell.
    float enemyHealth_ = 0.0f;
    int enemyAmount_ = 0;
    double progressAt_ = 0.0;
    std::optional<glm::vec3> vantage_;
    std::vector<glm::vec3> tried_;

    float lastHp_ = 0.0f;
    std::map<const Door*, bool> doorOpen_;
};

} // namespace fw
