/*
 * Walks the tutorial's steps and checks which pointer, panel or button is up after each one. A
 * step's progress is kept in PlayerPrefs, so the cases choose their starting point by setting keys
 * before Play. They then act through the joystick, teleports, button presses or the GameSeams
 * callbacks and read back the stored flags and the scene. The play button ties the steps together,
 * since several of them hold it back and the end of the chain has to return it.
 */
#include <cmath>

#include "HudFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/base/DoorUpdate.h"
#include "game/ui/TutManager.h"

namespace V = fw::Variable;
using fw::PlayerPrefs;

// The tutorial from an empty store, or from the keys a case sets.
class TutorialTest : public HudTest {
protected:
    // The keys are deleted after the base setup, so that nothing it may have stored under them
    // makes a step count as done.
    void SetUp() override {
        HudTest::SetUp();
        for (const char* key : fw::TutManager::FinishedKeys())
            PlayerPrefs::DeleteKey(key);
        PlayerPrefs::Save();
    }
    // Dereferences the instance without a check, so it can be used only while a scene with a
    // TutManager is running, that is after Play.
    fw::TutManager& tut() { return *fw::TutManager::ins; }
    // A missing object counts as not shown. The object's own flag is read, not those of its
    // parents.
    bool Shown(fw::GameObject* o) { return o && o->activeSelf(); }
    // Counts the buttons currently moved under the overlay. Its other children fail the cast and
    // are left out.
    int Lifted() {
        int n = 0;
        for (auto& child : ui().tut->children())
            if (dynamic_cast<fw::Button*>(child.get()))
                ++n;
        return n;
    }
};

TEST_F(TutorialTest, AFreshStoreWalksMoveRepairAndPlay) {
    Play();
    fw::Door* broken = towers().listDoor.front();
    EXPECT_TRUE(tut().tutMovePanel->activeSelf());
    EXPECT_FALSE(ui().btnPlay->activeSelf());
    EXPECT_FALSE(broken->posBuildDoorCor->activeSelf()) << "repair spots wait for the first move";
    EXPECT_TRUE(Shown(tut().tutUnlockGun));
    EXPECT_FALSE(Shown(tut().tutBuildCastle)) << "no castle site until a room brings one";

    // Holds the stick for a few frames and lets go, which is enough to finish the move step and
    // release the repair spots.
    harness->HoldJoystick({1.0f, 0.0f});
    harness->Frames(3);
    harness->HoldJoystick({0.0f, 0.0f});
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutMove), 1);
    EXPECT_FALSE(tut().tutMovePanel->activeSelf());
    EXPECT_TRUE(Shown(tut().tutRepairDoor));
    EXPECT_TRUE(broken->posBuildDoorCor->activeSelf());

    ASSERT_TRUE(fw::ScenarioHooks::Get().teleportPlayer(broken->posBuildDoorCor->transform.position()));
    // A teleport alone is not noticed: the physics step lets the trigger see the player, and the
    // frames after it let the step finish.
    harness->PhysicsStep();
    harness->Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutRepairDoor), 1);
    EXPECT_FALSE(Shown(tut().tutRepairDoor));
    EXPECT_TRUE(tut().tutPlayBtn->activeSelf());
    EXPECT_TRUE(ui().btnPlay->activeSelf());
    // Playing the stage uses the play button, which ends its hint, and the win then opens the
    // build step.
    WinStage();
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutPlayBtn), 1);
    EXPECT_FALSE(tut().tutPlayBtn->activeSelf());
    EXPECT_TRUE(Shown(tut().tutBuildBase));
    // Gives the end of the stage time to bring the play button back, so the check also catches a
    // late return.
    harness->RunSeconds(0.5);
    EXPECT_FALSE(ui().btnPlay->activeSelf()) << "the build step holds play back";
    // The end of the build step points at the upgrade stand; play waits for its step.
    fw::GameSeams::Get().hideTutBuildBase();
    EXPECT_FALSE(Shown(tut().tutBuildBase));
    EXPECT_TRUE(Shown(tut().tutGotoUpgradeShop));
    EXPECT_FALSE(ui().btnPlay->activeSelf());
    fw::GameObject* stand = fw::SceneManager::FindWithTag(V::TagPosUpgrade);
    ASSERT_NE(stand, nullptr);
    ASSERT_TRUE(fw::ScenarioHooks::Get().teleportPlayer(stand->transform.position()));
    harness->PhysicsStep();
    harness->Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutToUpgradeShop), 1);
    EXPECT_FALSE(Shown(tut().tutGotoUpgradeShop));
    // Checked through the hierarchy because the pointer must really be visible, which its own flag
    // alone would not show if a parent were down.
    EXPECT_TRUE(tut().tutUpgrade->activeInHierarchy());
    // Trying the damage level ends the step, bought or not; stepping off the stand brings play back.
    ASSERT_TRUE(Press("btnUpgradeDamage"));
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutUpgrade), 1);
    EXPECT_FALSE(tut().tutUpgrade->activeInHierarchy());
    // Four units away along z, far enough to leave the stand's trigger.
    ASSERT_TRUE(fw::ScenarioHooks::Get().teleportPlayer(stand->transform.position() + glm::vec3(0.0f, 0.0f, -4.0f)));
    harness->PhysicsStep();
    harness->Frames(2);
    EXPECT_TRUE(ui().btnPlay->activeSelf());
}

TEST_F(TutorialTest, WithoutAnUpgradeStandTheEndOfTheBuildStepBringsPlayBack) {
    // With these three steps done, the build step is the next one in the chain.
    for (const char* key : {V::TutMove, V::TutRepairDoor, V::TutPlayBtn})
        PlayerPrefs::SetInt(key, 1);
    Play();
    harness->Frames(2);
    fw::GameSeams::Get().showTutBuildBase();
    ASSERT_TRUE(Shown(tut().tutBuildBase));
    // Takes down every stand in the scene. The loop ends because the lookup does not return a
    // stand that has been deactivated; the hint then has nothing to point at, and play must not
    // wait for it.
    for (fw::GameObject* stand = fw::SceneManager::FindWithTag(V::TagPosUpgrade); stand;
         stand = fw::SceneManager::FindWithTag(V::TagPosUpgrade))
        stand->SetActive(false);
    fw::GameSeams::Get().hideTutBuildBase();
    EXPECT_FALSE(Shown(tut().tutGotoUpgradeShop));
    EXPECT_TRUE(ui().btnPlay->activeSelf());
}

TEST_F(TutorialTest, AQuitDuringTheMoveShowsItAgainAndDuringAnOverlayDoesNot) {
    // Stage 6 with the inventory step already done leaves the mission step as the overlay that
    // comes up.
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 6);
    PlayerPrefs::SetInt(V::TutInventory, 1);
    Play();
    harness->Frames(2);
    EXPECT_TRUE(ui().tut->activeSelf());
    // An overlay step is stored when it appears, while the move step is stored when it is done.
    // That is why, after the second Play, the first stays away and the second returns.
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutMission), 1) << "stored when shown";
    Play(); // the player quit and came back
    harness->Frames(2);
    EXPECT_TRUE(tut().tutMovePanel->activeSelf()) << "the move step was never done";
    EXPECT_FALSE(ui().tut->activeSelf());
    EXPECT_FALSE(tut().isShowTut);
}

TEST_F(TutorialTest, DoneStepsStayDownAndTheChainGoesOn) {
    // The keys in done are set before Play and act runs after it. The two flags tell the play
    // button itself from the hint that points at it.
    struct Case {
        const char* name;
        std::vector<const char*> done;
        std::function<void(TutorialTest&)> act;
        bool playShown;
        bool playHintShown;
    };
    auto& seams = fw::GameSeams::Get();
    const std::vector<Case> cases = {
        {"stage 1 won again through the selector", {V::TutMove, V::TutRepairDoor, V::TutPlayBtn, V::TutBuildBase},
         [&](TutorialTest&) { seams.showTutBuildBase(); }, true, false},
        {"a repair after play was pressed", {V::TutMove, V::TutPlayBtn},
         [&](TutorialTest& t) {
             (void)t;
             // Plays through a repair in its usual order: pointer up, step stored, pointer hidden.
             // Its end would lead on to the play hint, but that step is already done, so the
             // button must come back without it.
             fw::TutManager::ins->ShowTutRepair();
             PlayerPrefs::SetInt(V::TutRepairDoor, 1);
             seams.hideTutRepair();
         },
         true, false},
        {"a hide for an overlay step not on screen", {V::TutMove, V::TutRepairDoor, V::TutPlayBtn},
         [&](TutorialTest&) {
             // Neither step is on screen, so these calls must leave the play button and the
             // overlay state alone.
             seams.hideTutInvetory();
             seams.hideTutAddAI();
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a store of its own. The calls stay paired, since the framework's SetUp
        // ran before the test body and its TearDown closes the last SetUp made here.
        TearDown();
        SetUp();
        for (const char* key : c.done)
            PlayerPrefs::SetInt(key, 1);
        Play();
        auto& s = fw::GameSeams::Get();
        (void)s;
        c.act(*this);
        harness->Frames(2);
        EXPECT_EQ(ui().btnPlay->activeSelf(), c.playShown);
        EXPECT_EQ(tut().tutPlayBtn->activeSelf(), c.playHintShown);
        EXPECT_FALSE(tut().isShowTut);
    }
}

TEST_F(TutorialTest, OneOverlayStepAtATimeTheOthersWaitForTheirButtonsNextShowing) {
    for (const char* key : fw::TutManager::FinishedKeys())
        PlayerPrefs::SetInt(key, 1);
    // Everything was marked done just above, so these four are the only open steps and no earlier
    // one gets in the way.
    for (const char* key : {V::TutInventory, V::TutMission, V::TutFixALl, V::TutAddAI})
        PlayerPrefs::SetInt(key, 0);
    PlayerPrefs::SetInt(V::StageCurrentPlaypref, 8);
    int hires = 0, videos = 0;
    Play();
    auto& seams = fw::GameSeams::Get();
    seams.addAI = [&] { ++hires; };
    // Refuses every video, so a hire that goes through one raises videos and leaves hires
    // unchanged.
    seams.showRewardedVideo = [&](std::function<void(bool)> done, const std::string&) {
        ++videos;
        done(false);
    };
    harness->Frames(3);
    // The spawner shows the inventory button first; the other three wait.
    EXPECT_EQ(Lifted(), 1);
    // A highlighted button is moved under the overlay and goes back to its own panel when pressed,
    // so its parent tells whether its step is on screen.
    EXPECT_EQ(ui().btnInventory->parent(), ui().tut);
    EXPECT_EQ(ui().btnFixAll->parent(), ui().btnPlay->parent());
    EXPECT_EQ(ui().btnAddAI->parent(), ui().otherLeftPanel);
    // The waiting steps must not be stored yet, or they would count as seen and not come up at
    // their buttons' next showing.
    for (const char* key : {V::TutMission, V::TutFixALl, V::TutAddAI})
        EXPECT_EQ(PlayerPrefs::GetInt(key), 0) << key;
    EXPECT_TRUE(tut().isShowTut);
    ASSERT_TRUE(Press("btnInventory"));
    EXPECT_FALSE(tut().isShowTut);
    EXPECT_EQ(ui().btnInventory->parent(), ui().otherRightPanel);
    // Closes the inventory that the press opened before the next button is shown.
    ASSERT_TRUE(Press("btnHideInvetory"));

    ui().ShowAddAIBtn();
    harness->Frames(2);
    EXPECT_EQ(ui().btnAddAI->parent(), ui().tut);
    ASSERT_TRUE(Press("btnAddAI"));
    EXPECT_EQ(hires, 1) << "the first hire is free";
    EXPECT_EQ(videos, 0);
    EXPECT_FALSE(tut().isShowTut);
    EXPECT_FALSE(ui().tut->activeSelf());
    EXPECT_TRUE(ui().btnPlay->activeSelf());

    // The fix-all step at its button's next showing; after it the hire plays a video.
    PlayerPrefs::SetInt(V::IsAddAI, 0);
    ui().ShowBtnFixAll();
    harness->Frames(2);
    EXPECT_EQ(ui().btnFixAll->parent(), ui().tut);
    ASSERT_TRUE(Press("btnFixAll"));
    EXPECT_FALSE(tut().isShowTut);
    ui().ShowAddAIBtn();
    ASSERT_TRUE(Press("btnAddAI"));
    // The step is used up, so this hire asks for a video. The double refuses it, which is why the
    // count of hires stays at 1.
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(hires, 1);
}

// The world pointers stand over the spots they name; one whose spot is not in the scene yet (the
// castle site lies in a room still to build) waits hidden instead of standing at the origin, where
// the player starts, and goes up over the spot once the room that brings it is built.
TEST_F(TutorialTest, TheWorldPointersStandOverTheirSpotsAndTheCastleOneWaitsForItsRoom) {
    Play();
    harness->Frames(2);
    // True when the pointer is within a thousandth of a unit of the spot in x and z and higher
    // than it. A missing pointer or spot gives false, so it fails the check instead of crashing.
    auto over = [](fw::GameObject* pointer, const char* tag) {
        fw::GameObject* spot = fw::SceneManager::FindWithTag(tag);
        if (!pointer || !spot)
            return false;
        glm::vec3 d = pointer->transform.position() - spot->transform.position();
        return std::abs(d.x) < 1e-3f && std::abs(d.z) < 1e-3f && d.y > 0.0f;
    };
    // Only the position is compared here: these two pointers are already in place before their
    // steps begin.
    EXPECT_TRUE(over(tut().tutBuildBase, V::TagWallUpdate));
    EXPECT_TRUE(over(tut().tutGotoUpgradeShop, V::TagPosUpgrade));
    EXPECT_TRUE(Shown(tut().tutUnlockGun));
    EXPECT_TRUE(over(tut().tutUnlockGun, V::TagPositionUnlockGun));
    ASSERT_EQ(fw::SceneManager::FindWithTag(V::TagPosBuildCastle), nullptr) << "no castle site in the first room";
    EXPECT_FALSE(Shown(tut().tutBuildCastle));

    fw::DoorUpdate* spot = towers().listBaseTower.at(0)->listDoorUpdate.at(0);
    // Pays exactly what is still owed, the total less what has been paid, which completes the spot
    // and brings the next room.
    spot->UpdateCoin(spot->coinCountToUpdateTotal - spot->coinCountToUpdateCurrent);
    harness->RunSeconds(1.0);
    ASSERT_NE(fw::SceneManager::FindWithTag(V::TagPosBuildCastle), nullptr);
    EXPECT_TRUE(Shown(tut().tutBuildCastle));
    EXPECT_TRUE(over(tut().tutBuildCastle, V::TagPosBuildCastle));

    // Used, it stays down whatever room comes next.
    fw::GameObject* castle = fw::SceneManager::FindWithTag(V::TagPosBuildCastle);
    // Standing on the castle site uses the pointer up, which stores its step.
    ASSERT_TRUE(fw::ScenarioHooks::Get().teleportPlayer(castle->transform.position()));
    harness->PhysicsStep();
    harness->Frames(2);
    EXPECT_FALSE(Shown(tut().tutBuildCastle));
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutBuildCastle), 1);
    // A further room is built after that, since a new room is what raised the pointer the first
    // time and must not raise it again.
    fw::DoorUpdate* next = towers().listBaseTower.at(1)->listDoorUpdate.at(0);
    next->UpdateCoin(next->coinCountToUpdateTotal - next->coinCountToUpdateCurrent);
    harness->RunSeconds(1.0);
    EXPECT_FALSE(Shown(tut().tutBuildCastle));
}

TEST_F(TutorialTest, TheRepairPointerStandsOverTheSpotOfTheBrokenDoor) {
    Play();
    // The repair pointer comes up only after the first move, so the move has to be made before
    // there is a position to check.
    harness->HoldJoystick({1.0f, 0.0f});
    harness->Frames(3);
    harness->HoldJoystick({0.0f, 0.0f});
    ASSERT_TRUE(Shown(tut().tutRepairDoor));
    // The first door in the list is the broken one, and the pointer belongs over its repair spot,
    // not over the door itself.
    fw::GameObject* spot = towers().listDoor.front()->posBuildDoorCor;
    glm::vec3 d = tut().tutRepairDoor->transform.position() - spot->transform.position();
    EXPECT_NEAR(d.x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
    EXPECT_GT(d.y, 0.0f);
}
