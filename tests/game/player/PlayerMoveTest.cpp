/*
 * Checks how the character walks, chooses a target and reacts to what it touches. A test places
 * objects, moves the character by joystick or teleport hook, lets the engine run, and reads the
 * transform, the animator layers or seams replaced with recorders. PlayerController picks its
 * target from the manager's enemyCanFireList, which the range sphere fills in one test and another
 * test sets directly. Spots, chest and bomb item are told apart by their tags, so these must be
 * set on the object that carries the collider.
 */
#include "game/player/PlayerFixture.h"

#include "engine/anim/Animator.h"
#include "game/player/CheckPosFoot.h"
#include "game/player/GunController.h"
#include "game/testing/ScenarioHooks.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace fw;

namespace {

using PlayerMove = PlayerFixture;

TEST_F(PlayerMove, WalksWhereTheJoystickPointsUntilAWallStopsIt) {
    BuildPlayer();
    // Wall face at z = 2.8; the capsule's radius is 0.4.
    Wall({0.0f, 2.0f, 3.0f}, {8.0f, 4.0f, 0.4f});
    Input::SetJoystick({0.0f, 1.0f});
    Seconds(0.5);
    // Layer 1 shows the walking; layer 0 is separate and shows idling or firing, which is why both
    // are checked once the character stands still.
    EXPECT_EQ(manager->animatorMan->CurrentState(1), Variable::AnimMove);
    EXPECT_GT(player->transform.position().z, 0.2f);
    // At a speed of 2.5 this is time for 7.5 units, while the wall leaves room for 2.4, so it must
    // be the wall that ends the walk.
    Seconds(3.0);
    glm::vec3 at = player->transform.position();
    EXPECT_LT(at.z, 2.8f - 0.4f + 0.05f);
    EXPECT_GT(at.z, 2.8f - 0.4f - 0.1f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_GT(player->transform.forward().z, 0.99f) << "with no target it faces where it walks";

    // Pushing diagonally into the wall slides along it.
    Input::SetJoystick({1.0f, 1.0f});
    Seconds(1.0);
    EXPECT_GT(player->transform.position().x, at.x + 1.0f);
    EXPECT_LT(player->transform.position().z, 2.8f - 0.4f + 0.05f);

    Input::SetJoystick({0.0f, 0.0f});
    // Two frames let the stop take effect; from then on the position must not drift at all.
    Frames(2);
    glm::vec3 stopped = player->transform.position();
    EXPECT_EQ(manager->animatorMan->CurrentState(0), Variable::AnimIdle);
    EXPECT_EQ(manager->animatorMan->CurrentState(1), Variable::AnimIdle);
    Seconds(0.5);
    EXPECT_EQ(player->transform.position(), stopped);

    // Setting the flag directly skips the death sequence, so no slow motion hides a step the
    // character might still take.
    manager->isDie = true;
    Input::SetJoystick({-1.0f, 0.0f});
    Seconds(0.5);
    EXPECT_EQ(player->transform.position(), stopped) << "a dead character does not walk";
}

struct Placed {
    glm::vec3 at;
    bool behindWall;
};

// The target is an index into the enemies, and sight says whether CheckEnemyRaycast should find a
// clear line to it. A target can be held without sight, and then the character does not fire.
struct TargetCase {
    const char* name;
    std::vector<Placed> enemies; // in order of arrival
    size_t target;
    bool sight;
};

class PlayerTarget : public PlayerFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PlayerTarget, NearestVisibleEnemyWithTheLastArrivalAsTheStart) {
    BuildPlayer();
    std::vector<GameObject*> enemies;
    for (const Placed& p : GetParam().enemies) {
        // The index makes each name unique, which the comparison by name below depends on.
        enemies.push_back(Enemy("Enemy" + std::to_string(enemies.size()), p.at));
        if (!p.behindWall) continue;
        // The wall goes halfway to the enemy with its thin side along the line of sight. For an
        // enemy at z = 2 it fills z = 0.9 to 1.1, clear of the 0.4 radius of both bodies.
        glm::vec3 mid = p.at * 0.5f + glm::vec3(0.0f, 1.0f, 0.0f);
        bool alongX = std::abs(p.at.x) > std::abs(p.at.z);
        Wall(mid, alongX ? glm::vec3(0.2f, 3.0f, 2.0f) : glm::vec3(2.0f, 3.0f, 0.2f));
    }
    // The list is set by hand, so the order of the case is the order of arrival.
    manager->enemyCanFireList = enemies;
    Frames(4);
    ASSERT_NE(controller->enemyMinDistance, nullptr);
    EXPECT_EQ(controller->enemyMinDistance->name, enemies[GetParam().target]->name);
    EXPECT_EQ(controller->CheckEnemyRaycast(), GetParam().sight);
    EXPECT_EQ(manager->animatorMan->CurrentState(0), GetParam().sight ? Variable::AnimAK47Fire : Variable::AnimIdle);
    ASSERT_TRUE(Inspect::HasField("PlayerController.hasTarget"));
    EXPECT_EQ(*Inspect::ReadField("PlayerController.hasTarget"), nlohmann::json(true));

    for (GameObject* e : enemies) GameSeams::Get().forgetEnemy(e);
    Frames(2);
    EXPECT_EQ(controller->enemyMinDistance, nullptr) << "an empty list clears the target";
    EXPECT_EQ(manager->animatorMan->CurrentState(0), Variable::AnimIdle);
}

// In the second case the search starts with the last arrival at distance 7, moves to 5 and then to
// 3, and keeps that one because the other at 3 is not nearer. In the fourth both enemies are
// hidden, so the starting choice stays and fire is held. The names become test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Player, PlayerTarget,
    ::testing::Values(TargetCase{"TieKeepsTheLastArrival", {{{3, 0, 0}, false}, {{-3, 0, 0}, false}}, 1, true},
                      TargetCase{"FirstOfEqualNearestStays",
                                 {{{5, 0, 0}, false}, {{0, 0, 3}, false}, {{-3, 0, 0}, false}, {{0, 0, 7}, false}},
                                 1,
                                 true},
                      TargetCase{"NearerBehindAWallIsPassedOver", {{{0, 0, 2}, true}, {{5, 0, 0}, false}}, 1, true},
                      TargetCase{"AllBehindWallsKeepsTheLastAndHoldsFire",
                                 {{{0, 0, 2}, true}, {{0, 0, -4}, true}},
                                 1,
                                 false}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerMove, RangeSphereKeepsEnemiesInOrderOfArrival) {
    BuildPlayer();
    auto* gun = player->AddComponent<GunController>();
    auto* range = player->AddComponent<SphereCollider>();
    range->isTrigger = true;
    range->radius = 6.0f;
    gun->rangeGun = range;
    manager->gunController = gun;
    Frames(2);
    // Set again once the gun has had its first frames, because the distances below count on a
    // radius of 6: 4 lies inside, 10 and 12 outside.
    range->radius = 6.0f;
    auto list = [&] { return manager->enemyCanFireList; };

    GameObject* a = Enemy("A", {10.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_TRUE(list().empty());
    a->transform.SetPosition({4.0f, 0.0f, 0.0f});
    Frames(3);
    GameObject* b = Enemy("B", {0.0f, 0.0f, 3.0f});
    Frames(3);
    EXPECT_EQ(list(), (std::vector<GameObject*>{a, b}));

    // Through the character's own capsule and out again, still inside the sphere.
    a->transform.SetPosition({0.3f, 0.0f, 0.0f});
    Frames(3);
    a->transform.SetPosition({4.0f, 0.0f, 0.0f});
    Frames(3);
    // Leaving the capsule must not drop an enemy that is still in the sphere. Dropping it and
    // adding it again would show as b before a.
    EXPECT_EQ(list(), (std::vector<GameObject*>{a, b}));

    a->transform.SetPosition({12.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(list(), (std::vector<GameObject*>{b}));

    // A dying enemy is untagged before its collider goes off.
    b->tag = Variable::TagUntagged;
    b->GetComponent<Collider>()->SetEnabled(false);
    // No frame runs in between, so switching the collider off must take the enemy from the list at
    // once, even though its tag no longer marks it as one.
    EXPECT_TRUE(list().empty());
}

// Ties the tag of a spot to the seam that opens its panel and the one that closes it.
struct FootCase {
    const char* tag;
    std::function<void()> GameSeams::*enter;
    std::function<void()> GameSeams::*exit;
};

class PlayerFoot : public PlayerFixture, public ::testing::WithParamInterface<FootCase> {};

TEST_P(PlayerFoot, SpotPanelOpensOnStepAndClosesOnLeave) {
    BuildPlayer();
    int entered = 0, left = 0;
    GameSeams::Get().*GetParam().enter = [&] { ++entered; };
    GameSeams::Get().*GetParam().exit = [&] { ++left; };
    GameObject* holder = scene().CreateObject("Spot");
    GameObject* spot = scene().CreateObject("Volume", holder);
    spot->tag = GetParam().tag;
    spot->transform.SetPosition({6.0f, 0.0f, 0.0f});
    auto* volume = spot->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {1.6f, 1.0f, 1.6f};
    Frames(2);
    EXPECT_EQ(entered, 0);
    ScenarioHooks::Get().teleportPlayer({6.0f, 0.0f, 0.0f});
    Frames(3);
    // The character stays on the spot for three frames, yet the panel may open just once.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 0);
    ScenarioHooks::Get().teleportPlayer({0.0f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

// The tag doubles as the test's name, so a tag used here twice or containing a space would be
// refused by the test library.
INSTANTIATE_TEST_SUITE_P(
    Player, PlayerFoot,
    ::testing::Values(
        FootCase{Variable::TagPosUpgrade, &GameSeams::showUpgradePanel, &GameSeams::hideUpgradePanel},
        FootCase{Variable::TagPositionUnlockGun, &GameSeams::showUnlockGunPanel, &GameSeams::hideUnlockGunPanel},
        FootCase{Variable::TagPosBuildCastle, &GameSeams::showBuildCaslePanel, &GameSeams::hideBuildCaslePanel},
        FootCase{Variable::TagPosBuildTrap, &GameSeams::showBuildTapPanel, &GameSeams::hideBuildTrapPanel},
        FootCase{Variable::TagPosUpgradeAI, &GameSeams::showUpgradeAIPanel, &GameSeams::hideUpgradeAIPanel},
        FootCase{Variable::TagPosUpgradePower, &GameSeams::showUpgradePower, &GameSeams::hideUpgradePower},
        FootCase{Variable::TagPosUpgradeTrap, &GameSeams::showUpgradeTrap, &GameSeams::hideUpgradeTrap},
        FootCase{Variable::TagPosUpgradeTowerDefence, &GameSeams::showUpgradeTower, &GameSeams::hideUpgradeTower}),
    [](const ::testing::TestParamInfo<FootCase>& info) { return std::string(info.param.tag); });

TEST_F(PlayerMove, UpgradeSpotCompletesItsTutorialStepOnce) {
    BuildPlayer();
    int hints = 0;
    GameSeams::Get().hideTutToUpgradeShop = [&] { ++hints; };
    GameObject* spot = scene().CreateObject("PosUpgrade");
    spot->tag = Variable::TagPosUpgrade;
    spot->transform.SetPosition({6.0f, 0.0f, 0.0f});
    auto* volume = spot->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    // Each visit ends with leaving the spot, so the second one is a fresh entry. It must give no
    // second notice, because the step is already stored.
    for (int visit = 0; visit < 2; ++visit) {
        ScenarioHooks::Get().teleportPlayer({6.0f, 0.0f, 0.0f});
        Frames(3);
        ScenarioHooks::Get().teleportPlayer({0.0f, 0.0f, 0.0f});
        Frames(3);
    }
    EXPECT_EQ(PlayerPrefs::GetInt(Variable::TutToUpgradeShop, 0), 1);
    EXPECT_EQ(hints, 1);
}

TEST_F(PlayerMove, MovementTutorialWatcherHidesTheHintUntilTheStepIsStored) {
    BuildPlayer();
    int hides = 0;
    GameSeams::Get().hideTutMove = [&] {
        // The tutorial stores the step on its second notice.
        if (++hides == 2) PlayerPrefs::SetInt(Variable::TutMove, 1);
    };
    controller->CheckTutMove();
    Seconds(0.2);
    EXPECT_EQ(hides, 0) << "an idle joystick hides nothing";
    Input::SetJoystick({0.5f, 0.0f});
    // The watcher has to send two notices within this time; a third would show that it kept
    // running after the step was stored.
    Seconds(0.3);
    EXPECT_EQ(hides, 2) << "the watcher ends once the step is stored";
}

TEST_F(PlayerMove, WalkingIntoTheDroneChestUnlocksIt) {
    BuildPlayer();
    GameObject* chest = scene().CreateObject("Chest");
    chest->tag = Variable::TagChestUnlockDrone;
    chest->transform.SetPosition({0.0f, 0.5f, 2.0f});
    // The chest is solid, not a trigger, so it is found by bumping into it. Two seconds at 2.5 are
    // enough to cover the 2 units.
    chest->AddComponent<BoxCollider>();
    GameObject* unlocked = nullptr;
    GameSeams::Get().unlockDrone = [&](GameObject* c) { unlocked = c; };
    Input::SetJoystick({0.0f, 1.0f});
    Seconds(2.0);
    EXPECT_EQ(unlocked, chest);
}

TEST_F(PlayerMove, SurvivalBombIsPickedUpForTheNextShot) {
    BuildPlayer();
    auto* gun = player->AddComponent<GunController>();
    player->GetComponentInChildren<CheckPosFoot>()->gunController = gun;
    auto& seams = GameSeams::Get();
    // Starts as true so that the false expected below proves the seam was called.
    bool exists = true;
    GameObject* indicatorOff = nullptr;
    seams.survivalSetItemBoomb = [&](bool e) { exists = e; };
    seams.setOffItemIndicator = [&](GameObject* item) { indicatorOff = item; };
    GameObject* item = scene().CreateObject("BombItem");
    item->tag = Variable::TagBoombItem;
    // Placed at the character's feet, so the pickup needs no walking.
    item->transform.SetPosition({0.0f, 0.3f, 0.0f});
    item->AddComponent<SphereCollider>()->isTrigger = true;
    Frames(3);
    EXPECT_FALSE(exists);
    EXPECT_FALSE(item->activeSelf());
    EXPECT_TRUE(gun->isEquipBomb);
    EXPECT_EQ(indicatorOff, item);
}

} // namespace
