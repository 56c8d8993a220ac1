/*
 * Plays the base part of the game end to end: doors that take hits and get repaired, rooms bought
 * with coins, stored layouts, repair pointers and the enemies at the doors. A test seeds
 * PlayerPrefs first, since levels and layouts are taken up when Play() loads the scene, then calls
 * the door, tower or spot directly and lets the harness advance game time before it checks the
 * result. Scene objects, the stored preferences and singletons such as ObjectPool::ins and
 * RepairDoorIndicatorUI::ins are the shared state. Cases looped inside one test therefore rebuild
 * the fixture between rounds, so that nothing carries over.
 */
#include "../stage/GamePlayFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Inspect.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Visual.h"
#include "game/base/BaseData.h"
#include "game/base/DoorUpdate.h"
#include "game/base/RepairDoorIndicatorUI.h"
#include "game/base/RepairPointer.h"
#include "game/data/ObjectPool.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using fw::PlayerPrefs;
namespace V = fw::Variable;
// Side numbers for the second argument of DoorOf; the first argument is the room, counted from 0,
// while the notes in the tests count rooms from 1.
constexpr int kTop = 0, kBot = 1, kLeft = 2, kRight = 3;

// One flag per plank in list order, so index 0 is the top plank. A plank counts as fallen once it
// carries a Rigidbody, which an attached plank lacks.
std::vector<bool> Fallen(const fw::Door& d) {
    std::vector<bool> out;
    for (auto* p : d.doorPieceList)
        out.push_back(p->GetComponent<fw::Rigidbody>() != nullptr);
    return out;
}

// Counts the pooled punch effects now in use. The pool's list also holds idle objects, so its size
// would say nothing; activity in the hierarchy is what tells them apart.
int ActivePunches() {
    int n = 0;
    for (auto* o : fw::ObjectPool::ins->listEnemyPunchEfx)
        n += o->activeInHierarchy();
    return n;
}

using BaseTest = GamePlayTest;

// Each round makes one hit that counts and, 1.0 s later, one that must be ignored. The further
// 0.55 s brings the time since the counted hit to 1.55 s, just past the 1.5 s cooldown. The
// ignored hit must not restart the cooldown either, or the next round's first hit would come only
// 0.55 s after it and be dropped.
TEST_F(BaseTest, DoorDropsPlanksTopFirstOneHitPerCooldownAndBreaksOnTheFourth) {
    Play();
    fw::Door* door = DoorOf(0, kLeft);
    ASSERT_TRUE(InPlay(door));
    ASSERT_FALSE(door->isOpened);
    ASSERT_EQ(door->doorPieceList.size(), 4u);
    // Row n is the state after counted hit n + 1: planks go one at a time from index 0, and the
    // fourth hit takes the last one and opens the door.
    const std::vector<std::vector<bool>> afterHit = {
        {true, false, false, false}, {true, true, false, false}, {true, true, true, false}, {true, true, true, true}};
    for (int hit = 0; hit < 4; ++hit) {
        SCOPED_TRACE("hit " + std::to_string(hit + 1));
        door->UpdateHp(1.0f);
        EXPECT_EQ(door->hpCurrent, 3.0f - hit);
        EXPECT_EQ(Fallen(*door), afterHit[hit]);
        // Taken after the counted hit. Its effect may run out during the next second, so the later
        // count may be lower but must not be higher.
        int punches = ActivePunches();
        harness->RunSeconds(1.0);
        door->UpdateHp(1.0f);
        EXPECT_EQ(door->hpCurrent, 3.0f - hit) << "a hit inside the cooldown does nothing";
        EXPECT_LE(ActivePunches(), punches) << "not even the punch effect";
        harness->RunSeconds(0.55);
    }
    EXPECT_TRUE(door->isOpened);
    EXPECT_FALSE(door->doorMain->activeSelf());
    // Two, because one door is already broken when the scene starts and this test broke another.
    EXPECT_EQ(fw::Inspect::ReadField("TowerManager.brokenDoors"), 2);
}

// The scene starts with the first listed door broken, which gives the repair something to work on
// and accounts for the single pointer. Hit points, repair spot and pointer must change within the
// BuildDoor call itself; the planks are looked at after 1.5 s of play.
TEST_F(BaseTest, RepairRebuildsFourPlanksAndCountsOnceTowardsBothMissions) {
    Play();
    fw::Door* broken = towers().listDoor.front();
    ASSERT_TRUE(broken->isOpened);
    ASSERT_TRUE(broken->posBuildDoorCor->activeSelf());
    ASSERT_EQ(fw::RepairDoorIndicatorUI::ins->targetIndicators.size(), 1u);
    broken->BuildDoor();
    EXPECT_FALSE(broken->isOpened);
    EXPECT_EQ(broken->hpCurrent, broken->hp);
    EXPECT_FALSE(broken->posBuildDoorCor->activeSelf());
    EXPECT_TRUE(fw::RepairDoorIndicatorUI::ins->targetIndicators.empty());
    harness->RunSeconds(1.5);
    ASSERT_EQ(broken->doorPieceList.size(), 4u);
    // Local heights under doorMain, from the top plank down in steps of 1. The order matters
    // because hits drop planks from index 0, so a list rebuilt in reverse would lose its bottom
    // plank first.
    const float heights[4] = {3.5f, 2.5f, 1.5f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(broken->doorPieceList[i]->transform.localPosition.y, heights[i]);
        EXPECT_EQ(broken->doorPieceList[i]->parent(), broken->doorMain);
    }
    EXPECT_EQ(PlayerPrefs::GetFloat(V::RepairBarricadeDaily), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::RepairBarricadeAchievement), 1.0f);

    // Knock a plank off, then repair again: the loose board goes, four new ones come.
    broken->UpdateHp(1.0f);
    // The reference is taken before the repair because doorPieceList gets new planks then. It
    // tests false once its object is destroyed, so it can be checked afterwards where a raw
    // pointer could not.
    fw::Ref<fw::GameObject> loose(broken->doorPieceList[0]);
    broken->BuildDoor();
    harness->RunSeconds(1.5);
    EXPECT_FALSE(loose) << "the loose board is destroyed";
    EXPECT_EQ(Fallen(*broken), std::vector<bool>(4, false));
}

// The level lifts the maximum from 4 to 6 but a fresh door still starts with 4, so even an
// unbroken door is short of its maximum and gets a pointer. Planks stand for the last 4 points
// only: going 6, 5, 4 drops none, and the step from 4 to 3 drops the first.
TEST_F(BaseTest, BarricadeLevelThreeRaisesTheMaximumAndTheFirstTwoHitsDropNoPlank) {
    // Must be set before Play(), as the door has its maximum by the time the scene is up.
    PlayerPrefs::SetFloat(V::LevelBarricadeCurrent, 3.0f);
    Play();
    fw::Door* door = DoorOf(0, kRight);
    EXPECT_EQ(door->hp, 6.0f);
    EXPECT_EQ(door->hpCurrent, 4.0f);
    EXPECT_EQ(fw::RepairDoorIndicatorUI::ins->targetIndicators.size(), 3u) << "every door counts as damaged";
    towers().EndTurn();
    EXPECT_TRUE(door->posBuildDoorCor->activeSelf());
    door->BuildDoor();
    harness->RunSeconds(1.5);
    EXPECT_EQ(door->hpCurrent, 6.0f);
    for (int hit = 0; hit < 2; ++hit) {
        door->UpdateHp(1.0f);
        // Outlasts the 1.5 s cooldown, so both hits of the loop count, as does the one after it.
        harness->RunSeconds(1.55);
    }
    EXPECT_EQ(door->hpCurrent, 4.0f);
    EXPECT_EQ(Fallen(*door), std::vector<bool>(4, false));
    door->UpdateHp(1.0f);
    EXPECT_EQ(Fallen(*door), (std::vector<bool>{true, false, false, false}));
}

// Two conditions have to hold together. Stage 6 with a broken door fails on the stage, stage 7
// with the same door shows the button, and stage 7 after a full repair fails for want of a broken
// door.
TEST_F(BaseTest, FixAllButtonShowsFromStageSevenWhileADoorIsBroken) {
    struct Case {
        int stage;
        bool repairFirst;
        bool shown;
    };
    for (Case c : {Case{6, false, false}, Case{7, false, true}, Case{7, true, false}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        // The framework has already run SetUp once and will run TearDown after the body, so each
        // round tears down first and sets up again. That keeps the calls paired and gives every
        // case fresh preferences and a fresh scene.
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(V::StageCurrentPlaypref, c.stage);
        bool shown = false;
        // Installed after SetUp and before Play(), so that calls made while the scene loads are
        // recorded too. The last value passed is the one that gets checked.
        fw::GameSeams::Get().showBtnFixAll = [&](bool s) { shown = s; };
        Play();
        if (c.repairFirst) {
            towers().FixAllDoor();
            harness->RunSeconds(1.5);
        }
        towers().CheckFixAllDoor();
        EXPECT_EQ(shown, c.shown);
    }
}

// Two of the three doors need work: the one broken from the start and the left one, knocked down
// to 3 of 4. The daily count must therefore be 2; the intact door adds nothing.
TEST_F(BaseTest, FixAllRepairsEveryDamagedDoorAndCountsEach) {
    Play();
    DoorOf(0, kLeft)->UpdateHp(1.0f);
    towers().FixAllDoor();
    harness->RunSeconds(1.5);
    for (fw::Door* d : towers().listDoor)
        EXPECT_EQ(d->hpCurrent, d->hp);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::RepairBarricadeDaily), 2.0f);
    EXPECT_FALSE(fw::RepairDoorIndicatorUI::ins->isShowIndicator);
    EXPECT_TRUE(fw::RepairDoorIndicatorUI::ins->targetIndicators.empty());
}

// Starting a turn removes the repair spot and the pointer though the door is still broken, and
// ending it brings both back. The door's state is untouched throughout, so visibility has to
// follow the turn as well as the damage.
TEST_F(BaseTest, TurnsHideAndShowRepairSpotsAndPointers) {
    Play();
    fw::Door* broken = towers().listDoor.front();
    towers().StartTurn();
    EXPECT_EQ(fw::Inspect::ReadField("TowerManager.isStartGame"), true);
    EXPECT_FALSE(broken->posBuildDoorCor->activeSelf());
    EXPECT_TRUE(fw::RepairDoorIndicatorUI::ins->targetIndicators.empty());
    towers().EndTurn();
    EXPECT_EQ(fw::Inspect::ReadField("TowerManager.isStartGame"), false);
    EXPECT_TRUE(broken->posBuildDoorCor->activeSelf());
    EXPECT_EQ(fw::RepairDoorIndicatorUI::ins->targetIndicators.size(), 1u);
    EXPECT_TRUE(fw::RepairDoorIndicatorUI::ins->isShowIndicator);
    // Hidden for the missions panel, the pointers stay taken from the pool.
    fw::RepairDoorIndicatorUI::ins->SetActiveAllIndicator(false);
    // If the hidden pointer counted as free, the pool would hand out the same object again and two
    // doors would share one pointer.
    fw::GameObject* taken = fw::RepairDoorIndicatorUI::ins->targetIndicators.front()->gameObject();
    EXPECT_NE(fw::ObjectPool::ins->GetPooledRepairIndicator(), taken);
}

// A stored layout of world 1 with the first spot part-paid and, optionally, further rooms built.
std::string Layout1(int deposited, int builtRooms = 1) {
    // A side value of 3 is a coin spot and needs one entry in that room's listDoorUpdate, 0 is a
    // door and 2 is a passage. The last room has no spot, hence its empty list. Room 1 starts with
    // three doors: bottom, left and right.
    auto layout = fw::ParseBaseDataList(R"({"baseDataList":[
        {"isActive":true,"top":3,"bot":0,"left":0,"right":0,"listDoorUpdate":{"listDoorUpdate":[{"goldToUpdateTotal":50,"goldToUpdateCurrent":0}]}},
        {"isActive":false,"top":0,"bot":2,"left":3,"right":1,"listDoorUpdate":{"listDoorUpdate":[{"goldToUpdateTotal":200,"goldToUpdateCurrent":0}]}},
        {"isActive":false,"top":0,"bot":3,"left":0,"right":2,"listDoorUpdate":{"listDoorUpdate":[{"goldToUpdateTotal":300,"goldToUpdateCurrent":0}]}},
        {"isActive":false,"top":2,"bot":3,"left":0,"right":2,"listDoorUpdate":{"listDoorUpdate":[{"goldToUpdateTotal":400,"goldToUpdateCurrent":0}]}},
        {"isActive":false,"top":2,"bot":0,"left":0,"right":1,"listDoorUpdate":{"listDoorUpdate":[]}}]})");
    auto& rooms = layout->baseDataList;
    // Room r built: the side towards room r+1 is a spot, the sides it shares with built rooms are passages.
    if (builtRooms >= 2)
        rooms[0].top = 2, rooms[1].isActive = true;
    if (builtRooms >= 3)
        rooms[1].left = 2, rooms[2].isActive = true;
    // Rooms are counted from 1 here and indexed from 0. With builtRooms = 3 the deposit lands in
    // rooms[2], whose price then drops from 300 to 50, so a deposit of 40 is only 10 short.
    rooms[builtRooms - 1].listDoorUpdate.listDoorUpdate[0].goldToUpdateCurrent = deposited;
    if (builtRooms > 1)
        rooms[builtRooms - 1].listDoorUpdate.listDoorUpdate[0].goldToUpdateTotal = 50;
    return fw::ToJson(*layout);
}

// Starts at 20 of 50, so the label reads 30 and the fill is 20 / 50 = 0.4. Two payments of 10
// reach 40 and must not complete it; the third reaches 50 exactly. The room itself comes up during
// the wait that follows, not inside UpdateCoin.
TEST_F(BaseTest, ADepositCompletesOnlyAtTheExactPriceAndBuildsTheRoom) {
    PlayerPrefs::SetString("level1", Layout1(20));
    Play();
    auto* spot = room(0).listDoorUpdate.at(0);
    EXPECT_EQ(spot->coinCountToUpdateTotal, 50);
    EXPECT_EQ(spot->coinCountTpUpdateText->text, "30");
    EXPECT_FLOAT_EQ(spot->slideComplete->transform.localScale.y, 0.4f);
    for (int i = 0; i < 2; ++i) {
        spot->UpdateCoin(10);
        EXPECT_FALSE(spot->isEnoughToUpdate);
    }
    EXPECT_EQ(spot->coinCountTpUpdateText->text, "10");
    spot->UpdateCoin(10);
    EXPECT_TRUE(spot->isEnoughToUpdate);
    EXPECT_EQ(spot->coinCountTpUpdateText->text, "0");
    EXPECT_FLOAT_EQ(spot->slideComplete->transform.localScale.y, 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(V::TutBuildBase), 1);
    // Changed after the last payment, so finding 77 in the preferences shows that the wallet was
    // saved during the build wait and with its value at that time.
    fw::GameManager::ins->coinCurrent = 77.0f;
    harness->RunSeconds(1.0);

    EXPECT_TRUE(room(1).gameObject()->activeSelf());
    EXPECT_TRUE(room(1).isActive);
    EXPECT_EQ(room(0).topIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(room(1).botIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::UnlockBaseAchievement), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::UnlockRoomDaily), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 77.0f);
    auto stored = fw::ParseBaseDataList(PlayerPrefs::GetString("level1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->baseDataList[1].isActive);
    EXPECT_EQ(stored->baseDataList[0].top, fw::BaseTower::kPassage);
    EXPECT_EQ(stored->baseDataList[0].listDoorUpdate.listDoorUpdate[0].goldToUpdateCurrent, 50);
    EXPECT_EQ(stored->baseDataList[0].listDoorUpdate.listDoorUpdate[0].goldToUpdateTotal, 50);
    // Room 2's own door (top) joined the doors and the spawn points.
    EXPECT_TRUE(InPlay(DoorOf(1, kTop)));
    // The three doors of room 1 plus the top door of room 2. The sides the two rooms share are
    // passages and give no spawn point.
    EXPECT_EQ(fw::Inspect::ReadField("EnemySpawnManager.spawnPoints"), 4);
    // The navmesh holds the grown room's walls, as a fresh build of the scene does.
    auto& nav = fw::NavMeshWorld::Of(fw::SceneManager::GetActiveScene());
    // The count is read before Build() redoes the mesh; equal counts mean that the mesh in use
    // already included the new room.
    int polygons = nav.polygonCount();
    ASSERT_TRUE(nav.Build());
    EXPECT_EQ(nav.polygonCount(), polygons);
}

// Room 4 touches two built rooms, so one purchase has to open the side towards room 3, which was
// paid for, and also the left side of room 1, where an ordinary door stood.
TEST_F(BaseTest, BuildingARoomTurnsBothFacingSidesIntoPassagesAndTakesTheirDoorsOutOfPlay) {
    // Rooms 1 to 3 built; room 3's spot builds room 4, which also borders room 1's left door.
    PlayerPrefs::SetString("level1", Layout1(40, 3));
    Play();
    fw::Door* sharedDoor = DoorOf(0, kLeft);
    ASSERT_TRUE(InPlay(sharedDoor));
    int pointsBefore = static_cast<int>(spawner().listSpawnEnemy.size());
    room(2).listDoorUpdate.at(0)->UpdateCoin(10);
    harness->RunSeconds(1.0);

    ASSERT_TRUE(room(3).isActive);
    EXPECT_EQ(room(0).leftIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(room(3).rightIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(room(2).botIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(room(3).topIndex, fw::BaseTower::kPassage);
    EXPECT_FALSE(InPlay(sharedDoor));
    // A reference to the live list, so the check after the second pass sees its effect. The total
    // stays the same because room 1's left door gives up its point and room 4's left door adds
    // one.
    auto& points = spawner().listSpawnEnemy;
    EXPECT_EQ(std::find(points.begin(), points.end(), sharedDoor->spawnEnemy), points.end());
    EXPECT_TRUE(InPlay(DoorOf(3, kLeft)));
    EXPECT_EQ(static_cast<int>(points.size()), pointsBefore);

    // A second pass changes nothing more.
    towers().UpdateAllBase();
    EXPECT_EQ(static_cast<int>(points.size()), pointsBefore);
}

// World 2 has seven rooms where world 1 has five, so the sizes show that the right layout was
// used. The missing level1 key shows that visiting one world writes nothing for another.
TEST_F(BaseTest, TheFirstVisitOfAWorldStoresItsBuiltInLayout) {
    PlayerPrefs::SetInt(V::ThemeCurrent, 2);
    Play();
    std::string stored = PlayerPrefs::GetString("level2");
    auto layout = fw::ParseBaseDataList(stored);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->baseDataList.size(), towers().listBaseTower.size());
    EXPECT_FALSE(PlayerPrefs::HasKey("level1"));
    EXPECT_EQ(towers().listBaseTower.size(), 7u);
}

// World 1's built-in layout as JSON, for fixtures that change one thing in it.
nlohmann::json BuiltIn1() {
    auto text = fw::AssetStore::LoadText("text", "level1");
    // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(text.ok) << text.error;
    return nlohmann::json::parse(text.text);
}

// The entry of room 0's one spot.
nlohmann::json& spot(nlohmann::json& layout) {
    return layout["baseDataList"][0]["listDoorUpdate"]["listDoorUpdate"][0];
}

// Layouts fall into two groups. A wrong structure or an impossible price is refused whole: the
// text moves to a backup key and the built-in layout is played and stored. A deposit that fits an
// int but lies outside its price is only clamped, so the rest of the player's base survives.
TEST_F(BaseTest, AStoredLayoutThatDoesNotFitIsBackedUpAndTheBuiltInOneTakesItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        // -1: refused (backed up, built-in in play); otherwise the deposit room 0's spot loads with.
        int deposit;
    };
    // Parses the built-in layout anew for each case, so a case differs from a valid layout in its
    // one change and refusals cannot come from an earlier edit.
    auto with = [](void (*change)(nlohmann::json&)) {
        nlohmann::json j = BuiltIn1();
        change(j);
        return j.dump();
    };
    // The spot costs 100, so deposits of -30 and 150 load as 0 and 100. The oversized price is
    // 2^32 + 100, which cut to 32 bits would become exactly 100 and pass unnoticed. The oversized
    // deposit would wrap to a negative number and be clamped to 0, so both must be caught before
    // they are narrowed to int.
    const Case cases[] = {
        {"not json", "not json", -1},
        {"a side of the wrong type", R"({"baseDataList":[{"top":"x"}]})", -1},
        {"a side variant past 3", R"({"baseDataList":[{"top":9}]})", -1},
        {"six rooms for five", R"({"baseDataList":[{},{},{},{},{},{}]})", -1},
        {"no rooms", R"({"baseDataList":[]})", -1},
        {"a room short", with([](nlohmann::json& j) { j["baseDataList"].erase(4); }), -1},
        {"no entry for a spot", with([](nlohmann::json& j) { j["baseDataList"][0]["listDoorUpdate"]["listDoorUpdate"].clear(); }),
         -1},
        {"a spot priced 0/0", with([](nlohmann::json& j) { spot(j) = {{"goldToUpdateTotal", 0}, {"goldToUpdateCurrent", 0}}; }),
         -1},
        {"a negative price", with([](nlohmann::json& j) { spot(j)["goldToUpdateTotal"] = -100; }), -1},
        {"a price past int range", with([](nlohmann::json& j) { spot(j)["goldToUpdateTotal"] = 4294967396LL; }), -1},
        {"a deposit past int range", with([](nlohmann::json& j) { spot(j)["goldToUpdateCurrent"] = 3000000000LL; }), -1},
        {"a negative deposit", with([](nlohmann::json& j) { spot(j)["goldToUpdateCurrent"] = -30; }), 0},
        {"a deposit of INT_MIN", with([](nlohmann::json& j) { spot(j)["goldToUpdateCurrent"] = INT_MIN; }), 0},
        {"a deposit above its price", with([](nlohmann::json& j) { spot(j)["goldToUpdateCurrent"] = 150; }), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        PlayerPrefs::SetString("level1", c.text);
        // Has to exist before Play(), since the messages it looks for are logged while the layout
        // loads.
        fw::LogCapture log;
        Play();
        auto stored = fw::ParseBaseDataList(PlayerPrefs::GetString("level1"));
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->baseDataList.size(), 5u);
        EXPECT_TRUE(stored->baseDataList[0].isActive);
        if (c.deposit < 0) {
            EXPECT_TRUE(log.Contains("the stored layout level1 does not fit the base"));
            EXPECT_TRUE(log.Contains("kept under level1_backup"));
            EXPECT_EQ(PlayerPrefs::GetString("level1_backup"), c.text) << "the refused text is kept as it was";
            // The built-in text goes through the same parse and write as the stored one, so
            // differences in spacing or key order do not matter.
            EXPECT_EQ(fw::ToJson(*stored), fw::ToJson(*fw::ParseBaseDataList(BuiltIn1().dump())));
            EXPECT_EQ(fw::Inspect::ReadField("TowerManager.doors"), 3);
            EXPECT_EQ(room(0).listDoorUpdate.at(0)->coinCountTpUpdateText->text, "100");
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey("level1_backup"));
            // The corrected deposit must be in the stored text as well as on the spot in the
            // scene, or the bad number would return at the next load.
            EXPECT_EQ(stored->baseDataList[0].listDoorUpdate.listDoorUpdate[0].goldToUpdateCurrent, c.deposit);
            EXPECT_TRUE(log.Contains("taken as " + std::to_string(c.deposit)));
            auto* spotNow = room(0).listDoorUpdate.at(0);
            EXPECT_EQ(spotNow->coinCountToUpdateCurrent, c.deposit);
            EXPECT_EQ(spotNow->coinCountTpUpdateText->text, std::to_string(100 - c.deposit));
        }
    }
}

// A scene with no rooms must not be mistaken for a player without a base. If saving wrote the
// empty tower list, or loading judged the layout against zero rooms, the player's progress would
// be replaced.
TEST_F(BaseTest, AWorldFileThatFailsToLoadChangesNothingStored) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fw_world_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string itself, so the path may be built
    // from the string only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path broken = pattern;
    fs::copy(fw::AssetStore::Root(), broken, fs::copy_options::recursive);
    // Cuts the world file off in the middle of its JSON. The temporary stream closes at the end of
    // the statement, so the text is on disk before the scene loads.
    std::ofstream(broken / "scenes" / "GamePlayWorld1.json", std::ios::trunc) << "{\"world\": 1, \"rooms\": [";

    const std::string layout = Layout1(20);
    PlayerPrefs::SetString("level1", layout);
    fw::AssetStore::SetRoot(broken);
    ASSERT_TRUE(harness->Load("GamePlay"));
    harness->Frames(3);
    ASSERT_TRUE(fw::DataManager::ins && fw::DataManager::ins->isLoaded());
    EXPECT_TRUE(towers().listBaseTower.empty());
    // An explicit save with no rooms present is the moment at which the stored layout could be
    // overwritten.
    fw::DataManager::ins->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("level1"), layout);
    EXPECT_FALSE(PlayerPrefs::HasKey("level1_backup"));

    // The good files return: the player's base is there as it was.
    fw::AssetStore::SetRoot({});
    fs::remove_all(broken);
    Play();
    EXPECT_EQ(room(0).listDoorUpdate.at(0)->coinCountToUpdateCurrent, 20);
    EXPECT_EQ(PlayerPrefs::GetString("level1"), layout);
}

// Loading has to finish a purchase by itself: 50 of 50 is stored, and no further payment will
// arrive to trigger the build.
TEST_F(BaseTest, ASpotStoredFullyPaidBuildsItsRoomAtLoad) {
    // The game stopped in the build wait: the deposit is complete, the side still a spot.
    PlayerPrefs::SetString("level1", Layout1(50));
    PlayerPrefs::SetFloat(V::CointCountPlaypref, 12.0f);
    Play();
    harness->RunSeconds(1.0);
    EXPECT_TRUE(room(1).isActive);
    EXPECT_TRUE(room(1).gameObject()->activeSelf());
    EXPECT_EQ(room(0).topIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(room(1).botIndex, fw::BaseTower::kPassage);
    EXPECT_TRUE(InPlay(DoorOf(1, kTop)));
    auto stored = fw::ParseBaseDataList(PlayerPrefs::GetString("level1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->baseDataList[1].isActive);
    EXPECT_EQ(stored->baseDataList[0].top, fw::BaseTower::kPassage);
    // Paid and counted before the stop: neither the wallet nor the missions move again.
    EXPECT_EQ(PlayerPrefs::GetFloat(V::CointCountPlaypref), 12.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::UnlockBaseAchievement), 0.0f);
}

// The deposit of 30 completes the price within the first scene, and the reload then finds it
// complete again. The achievement must read 1 afterwards: counting at both points would give 2,
// counting at neither would give 0.
TEST_F(BaseTest, ASceneReloadedInTheBuildWaitBuildsThePaidRoomOnce) {
    PlayerPrefs::SetString("level1", Layout1(20));
    Play();
    auto* spot = room(0).listDoorUpdate.at(0);
    spot->UpdateCoin(30);
    ASSERT_TRUE(spot->isEnoughToUpdate);
    // The player steps off the coin wall, which stores the layout, and the scene goes before the room is up.
    fw::DataManager::ins->SaveData();
    // One frame is too short for the build wait, so the room is still missing when the scene is
    // loaded again.
    harness->Frame();
    ASSERT_FALSE(room(1).isActive);
    Play();
    harness->RunSeconds(1.0);
    EXPECT_TRUE(room(1).isActive);
    EXPECT_EQ(room(0).topIndex, fw::BaseTower::kPassage);
    EXPECT_EQ(PlayerPrefs::GetFloat(V::UnlockBaseAchievement), 1.0f);
    auto stored = fw::ParseBaseDataList(PlayerPrefs::GetString("level1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->baseDataList[1].isActive);
}

// The extreme values guard the arithmetic: 100 - INT_MIN does not fit an int, so the deposit has
// to be limited to the range from 0 to the price before the subtraction. A price below zero leaves
// nothing to pay, which shows as "0" and a full bar.
TEST_F(BaseTest, ASpotShowsOnlyWhatLiesWithinItsPrice) {
    Play();
    auto* spot = room(0).listDoorUpdate.at(0);
    struct Case {
        int current, total;
        const char* text;
        float fill;
    };
    for (Case c : {Case{INT_MIN, 100, "100", 0.0f}, Case{INT_MAX, 100, "0", 1.0f}, Case{30, 100, "70", 0.3f},
                   Case{5, INT_MIN, "0", 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        spot->ShowCoinCurrent(c.current, c.total);
        EXPECT_EQ(spot->coinCountTpUpdateText->text, c.text);
        EXPECT_FLOAT_EQ(spot->slideComplete->transform.localScale.y, c.fill);
    }
}

// Positions are compared on the ground plane, with height left out. The second position moves the
// character by (2, 0, -1), which shows that the pointers follow it and turn again instead of
// keeping their first places.
TEST_F(BaseTest, RepairPointersStandAroundTheCharacterEachTurnedToItsDoor) {
    // Every door counts as damaged at barricade level 3, so each gets a pointer.
    PlayerPrefs::SetFloat(V::LevelBarricadeCurrent, 3.0f);
    Play();
    auto& pointers = fw::RepairDoorIndicatorUI::ins->targetIndicators;
    ASSERT_EQ(pointers.size(), 3u);
    fw::GameObject* character = fw::GameManager::ins->Player;
    for (glm::vec3 at : {character->transform.position(), character->transform.position() + glm::vec3(2, 0, -1)}) {
        character->transform.SetPosition(at);
        harness->Frame();
        std::vector<glm::vec3> seen;
        for (fw::RepairPointer* p : pointers) {
            ASSERT_TRUE(p->target);
            glm::vec3 door = p->target->transform.position();
            glm::vec3 pos = p->transform().position();
            glm::vec2 toDoor(door.x - at.x, door.z - at.z), offset(pos.x - at.x, pos.z - at.z);
            // A door nearer than the ring would have its pointer standing beyond it, so this
            // confirms that the setup makes the direction checks meaningful.
            ASSERT_GT(glm::length(toDoor), fw::RepairPointer::kRingRadius);
            EXPECT_NEAR(glm::length(offset), fw::RepairPointer::kRingRadius, 1e-3f);
            // A dot product of unit vectors above 0.999 allows an angle of about 2.5 degrees.
            EXPECT_GT(glm::dot(glm::normalize(offset), glm::normalize(toDoor)), 0.999f) << "placed towards its door";
            glm::vec3 f = p->transform().forward();
            EXPECT_GT(glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(toDoor)), 0.999f)
                << "and pointing at it";
            for (glm::vec3 other : seen)
                EXPECT_GT(glm::distance(other, pos), 0.1f) << "not stacked";
            seen.push_back(pos);
        }
    }
}

// The door is rebuilt whenever it has opened, so that it can go on taking hits. Effects that were
// never handed back would pile up over the 24 rounds and show in the final count.
TEST_F(BaseTest, DoorHitsHandTheirPunchEffectsBackToThePool) {
    Play();
    fw::Door* door = DoorOf(0, kRight);
    for (int hit = 0; hit < 24; ++hit) {
        if (door->isOpened)
            door->BuildDoor();
        door->UpdateHp(1.0f);
        harness->RunSeconds(1.55);
    }
    // Each effect lasts 1 s and the hits are 1.55 s apart.
    EXPECT_LE(ActivePunches(), 1);
}

TEST_F(BaseTest, OneEnemyKnocksAPointOffItsDoorEveryTwoSeconds) {
    // Its swing lands every second; the door takes one hit per 1.5 s cooldown, so every other swing counts.
    Play();
    fw::Door* door = DoorOf(0, kRight);
    ASSERT_FALSE(door->isOpened);
    ASSERT_EQ(door->hpCurrent, 4.0f);
    // Too tough for the character's gun to end the count early.
    door->spawnEnemy->CreateEnemy(1, 1e6f, 1.0f, 2.0f, 0.0f, 0.0f);
    // Waits for the first lost point, however long the walk takes, and gives up after 1800 frames
    // so that an enemy that never arrives fails the next check instead of hanging the test.
    for (int frame = 0; frame < 60 * 30 && door->hpCurrent == 4.0f; ++frame)
        harness->Frame();
    ASSERT_EQ(door->hpCurrent, 3.0f) << "the enemy reached its door";
    // Just after a counted hit: the next swing (1 s on) is dropped, the one after (2 s on) counts.
    const std::pair<double, float> after[] = {{1.0, 3.0f}, {1.5, 2.0f}, {2.0, 1.0f}, {2.0, 0.0f}};
    for (auto [seconds, hp] : after) {
        harness->RunSeconds(seconds);
        EXPECT_EQ(door->hpCurrent, hp);
    }
    EXPECT_TRUE(door->isOpened);
}

TEST_F(BaseTest, DoorsLetSightThroughAndWallsStopIt) {
    Play();
    auto& physics = fw::PhysicsWorld::Of(fw::SceneManager::GetActiveScene());
    // Brings the colliders to where their objects now stand; the rays below would otherwise test
    // against older positions.
    physics.SyncTransforms();
    // Raised by 1 so that the level rays run above the floor.
    glm::vec3 centre = room(0).transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // Right side: an intact door; top side: the coin wall; room 2 is hidden, so its walls are not there.
    EXPECT_FALSE(physics.Raycast(centre, {1, 0, 0}, 20.0f, fw::Layers::WallMask));
    EXPECT_TRUE(physics.Raycast(centre, {0, 0, 1}, 20.0f, fw::Layers::WallMask));
    fw::RaycastHit hit;
    // The same ray as the first one but against all layers. Hitting doorMain here shows that the
    // earlier miss came from the door's layer and not from an empty doorway.
    ASSERT_TRUE(physics.Raycast(centre, {1, 0, 0}, 20.0f, fw::Layers::All, &hit, false));
    EXPECT_EQ(hit.collider->gameObject(), DoorOf(0, kRight)->doorMain) << "the intact door is solid";
}

} // namespace
