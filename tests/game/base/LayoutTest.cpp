/*
 * Checks the base layout in its JSON form and the world scenes that must agree with it. The first
 * tests write and parse small layouts in memory; the later ones load the game's own world specs
 * and level texts and put them through CheckWorld and CheckLayoutAgrees. Both checks return a list
 * of complaints, so an empty list means agreement, and the last test damages a good world to show
 * that the list does fill.
 */
#include "engine/assets/AssetStore.h"
#include "game/base/BaseData.h"
#include "game/scenes/SceneData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BaseLayout, IsWrittenCompactlyWithTheFieldsInRecordOrder) {
    fw::BaseDataList layout;
    fw::ListDoorUpdate spots;
    spots.listDoorUpdate.emplace_back(150, 20);
    // The arguments follow the written order: isActive, top, bot, left, right, then the door list.
    // Any change of that order alters the expected text below.
    layout.baseDataList.emplace_back(true, 3, 0, 1, 2, spots);
    layout.baseDataList.emplace_back(false, 0, 2, 0, 0, fw::ListDoorUpdate{});
    const std::string text = fw::ToJson(layout);
    EXPECT_EQ(text,
              R"({"baseDataList":[{"isActive":true,"top":3,"bot":0,"left":1,"right":2,"listDoorUpdate":)"
              R"({"listDoorUpdate":[{"goldToUpdateTotal":150,"goldToUpdateCurrent":20}]}},)"
              R"({"isActive":false,"top":0,"bot":2,"left":0,"right":0,"listDoorUpdate":{"listDoorUpdate":[]}}]})");
    auto back = fw::ParseBaseDataList(text);
    ASSERT_TRUE(back);
    // Comparing the rewritten text covers all fields at once, including the empty door list, which
    // is written as [] and not left out.
    EXPECT_EQ(fw::ToJson(*back), text);
}

TEST(BaseLayout, AbsentKeysKeepDefaultsAndWrongValuesAreRefused) {
    // An unknown key such as "extra" is skipped, while isActive and the door list fall back to
    // false and empty.
    auto sparse = fw::ParseBaseDataList(R"({"baseDataList":[{"top":2,"extra":1}]})");
    ASSERT_TRUE(sparse);
    ASSERT_EQ(sparse->baseDataList.size(), 1u);
    EXPECT_FALSE(sparse->baseDataList[0].isActive);
    EXPECT_EQ(sparse->baseDataList[0].top, 2);
    EXPECT_TRUE(sparse->baseDataList[0].listDoorUpdate.listDoorUpdate.empty());
    // The refused texts cover a missing document, a wrong root, an object in place of an array, a
    // number for a bool, a side value of 4, a fraction and a quoted number. Each must also leave
    // an error message.
    for (const char* bad :
         {"", "[]", R"({"baseDataList":{}})", R"({"baseDataList":[{"isActive":1}]})",
          R"({"baseDataList":[{"left":4}]})", R"({"baseDataList":[{"bot":1.5}]})",
          R"({"baseDataList":[{"listDoorUpdate":{"listDoorUpdate":[{"goldToUpdateTotal":"9"}]}}]})"}) {
        std::string error;
        EXPECT_FALSE(fw::ParseBaseDataList(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

struct WorldCase {
    int world;
    // A lower bound, so rooms can be added to a world without touching the test.
    size_t minRooms;
};

TEST(BaseLayout, EveryWorldsSceneFollowsTheBaseRulesAndAgreesWithItsBuiltInLayout) {
    for (WorldCase c : {WorldCase{1, 5}, WorldCase{2, 7}, WorldCase{3, 9}}) {
        SCOPED_TRACE("world " + std::to_string(c.world));
        std::string error;
        auto world = fw::LoadWorldSpec("GamePlayWorld" + std::to_string(c.world), &error);
        ASSERT_TRUE(world) << error;
        EXPECT_EQ(world->world, c.world);
        EXPECT_GE(world->rooms.size(), c.minRooms);
        // Compared with an empty list instead of testing for emptiness, so that a failure prints
        // the complaints themselves.
        EXPECT_EQ(fw::CheckWorld(*world), std::vector<std::string>{});
        auto text = fw::AssetStore::LoadText("text", "level" + std::to_string(c.world));
        ASSERT_TRUE(text.ok) << text.error;
        auto layout = fw::ParseBaseDataList(text.text, &error);
        ASSERT_TRUE(layout) << error;
        EXPECT_EQ(fw::CheckLayoutAgrees(*world, *layout), std::vector<std::string>{});
        for (const auto& b : layout->baseDataList)
            for (const auto& d : b.listDoorUpdate.listDoorUpdate)
                EXPECT_GT(d.goldToUpdateTotal, 0);
    }
}

TEST(BaseLayout, WorldOneStartsWithOneRoomThreeOuterDoorsAndOneCoinWall) {
    auto world = fw::LoadWorldSpec("GamePlayWorld1", nullptr);
    ASSERT_TRUE(world);
    int built = 0;
    for (const auto& room : world->rooms) {
        if (!room.built)
            continue;
        ++built;
        int doors = 0, spots = 0;
        for (int s = 0; s < 4; ++s) {
            // A side value of 0 counts as a door and 3 as a coin wall. Sides {0, 0, 0, 3} give
            // three doors and one spot; with four sides and exactly one spot, "at least three"
            // leaves no room for any other kind.
            doors += room.sides[s] == 0;
            spots += room.sides[s] == 3;
        }
        EXPECT_GE(doors, 3);
        EXPECT_EQ(spots, 1);
    }
    EXPECT_EQ(built, 1);
}

TEST(BaseLayout, TheWorldCheckFindsBrokenLinksAndSecondSpots) {
    auto good = fw::LoadWorldSpec("GamePlayWorld1", nullptr);
    ASSERT_TRUE(good);
    struct Fault {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing. They index rooms
        // directly, up to rooms[4], so world 1 must keep at least five rooms.
        void (*apply)(fw::WorldSpec&);
    };
    const Fault faults[] = {
        {"link to the wrong room", [](fw::WorldSpec& w) { w.rooms[0].links[0] = w.rooms[4].name; }},
        {"link not returned", [](fw::WorldSpec& w) { w.rooms[1].links[1].clear(); }},
        {"two spots in a room", [](fw::WorldSpec& w) { w.rooms[0].sides[3] = 3; }},
        {"spot with nothing across",
         [](fw::WorldSpec& w) {
             // The spot side and the side values move together, so the room agrees with itself and
             // the fault lies in what is across.
             w.rooms[0].spotSide = 3;
             w.rooms[0].sides = {0, 0, 0, 3};
         }},
        {"nothing built", [](fw::WorldSpec& w) { w.rooms[0].built = false; }},
    };
    for (const Fault& f : faults) {
        // Each fault is applied to a new copy, so one cannot hide behind another.
        fw::WorldSpec w = *good;
        f.apply(w);
        EXPECT_FALSE(fw::CheckWorld(w).empty()) << f.what;
    }
    fw::BaseDataList layout;
    // The room count matches here, so the disagreement has to be found in the records, which hold
    // defaults.
    layout.baseDataList.resize(good->rooms.size());
    EXPECT_FALSE(fw::CheckLayoutAgrees(*good, layout).empty());
}

} // namespace
