/*
 * Checks how coins are paid into a coin wall. Touching the wall's collider starts a deposit,
 * further ticks move coins from GameManager's wallet into DoorUpdate's count, and an empty wallet,
 * a paid spot or the end of the contact stops it. The fixture tests build a bare spot and report
 * the contact to PlayerManager by hand. The last test loads the GamePlay scene, walks into a wall
 * with the joystick and reads the result back from the prefs.
 */
#include "game/player/PlayerFixture.h"

#include "app/Harness.h"
#include "game/base/BaseData.h"
#include "game/base/DoorUpdate.h"
#include "game/data/ObjectPool.h"
#include "game/stage/GameManager.h"
#include "game/testing/ScenarioHooks.h"

#include <vector>

using namespace fw;

namespace {

constexpr double kTick = 0.08;

// The fields must agree with each other: the wallet minus the sum of the deposits is what is left,
// as in 100 - (1 + 2 + 1) = 96.
struct DepositCase {
    float wallet;
    int missing;
    std::vector<int> deposits; // one per tick, 0 for a tick that deposits nothing
    float left;
};

class CoinWallFixture : public PlayerFixture {
protected:
    // A coin wall as the base has it: the spot, two wall pieces, then the wall itself as child 2.
    void BuildSpot(int price) {
        gm = scene().CreateObject("GameManager")->AddComponent<GameManager>();
        GameObject* spot = scene().CreateObject("DoorUpdate");
        spot->transform.SetPosition({0.0f, 0.0f, 3.0f});
        door = spot->AddComponent<DoorUpdate>();
        door->coinCountToUpdateTotal = price;
        // The two pieces are created before the wall because creation order makes the wall child
        // 2.
        scene().CreateObject("WallLeft", spot);
        scene().CreateObject("WallRight", spot);
        wall = scene().CreateObject("WallUpdate", spot);
        wall->transform.localPosition = {0.0f, 2.0f, 0.0f};
        wall->layer = Layers::Wall;
        wallCollider = wall->AddComponent<BoxCollider>();
        door->wallUpdate = wall;
        // This frame lets the spot start and tag its wall. A contact reported earlier would meet
        // an untagged wall.
        Frames(1);
    }

    // These stay null until BuildSpot has run.
    GameManager* gm = nullptr;
    DoorUpdate* door = nullptr;
    GameObject* wall = nullptr;
    Collider* wallCollider = nullptr;
};

class PlayerDeposit : public CoinWallFixture, public ::testing::WithParamInterface<DepositCase> {};

TEST_P(PlayerDeposit, StepsGrowWhileTheWalletLasts) {
    const DepositCase& c = GetParam();
    BuildPlayer();
    BuildSpot(c.missing);
    ASSERT_EQ(wall->tag, Variable::TagWallUpdate) << "the spot tags its wall when it starts";
    gm->coinCurrent = c.wallet;
    std::vector<int> deposits;
    // Holds the door's total at the previous tick, which turns the running count into an amount
    // per tick: totals of 1, 3, 3 become 1, 2, 0.
    int before = 0;
    auto tick = [&] {
        deposits.push_back(door->coinCountToUpdateCurrent - before);
        before = door->coinCountToUpdateCurrent;
    };
    // The first deposit is made on contact, then one per tick of 0.08 s.
    manager->OnCollisionEnter(wallCollider);
    tick();
    // Starts at 1 because entry 0 was sampled right after the contact, before a frame had run.
    for (size_t i = 1; i < c.deposits.size(); ++i) {
        Frames(1, kTick);
        tick();
    }
    EXPECT_EQ(deposits, c.deposits);
    Frames(3, kTick);
    EXPECT_EQ(door->coinCountToUpdateCurrent - before, 0) << "nothing after the last deposit";
    EXPECT_FLOAT_EQ(gm->coinCurrent, c.left);
    EXPECT_FALSE(manager->isTouchDoorUpdate) << "an empty wallet or a paid spot ends the deposit";
}

// With 3 coins the contact pays 1 and the next tick pays 2, so the wallet is empty when the sound
// setting goes off. The stop call must still come, or the loop that was already started would play
// on.
TEST_F(CoinWallFixture, TheDepositLoopStopsEvenWhenSoundWasSwitchedOffMidDeposit) {
    BuildPlayer();
    BuildSpot(100);
    std::vector<bool> loop;
    GameSeams::Get().coinMoveBaseSound = [&](bool play) { loop.push_back(play); };
    PlayerPrefs::SetInt(Variable::IsSound, 1);
    gm->coinCurrent = 3.0f;
    manager->OnCollisionEnter(wallCollider);
    Frames(1, kTick);
    ASSERT_EQ(loop, std::vector<bool>{true});
    PlayerPrefs::SetInt(Variable::IsSound, 0);
    Frames(6, kTick);
    EXPECT_FALSE(manager->isTouchDoorUpdate);
    EXPECT_EQ(loop, (std::vector<bool>{true, false}));
}

// With 5 coins, 1 and 2 are paid and 2 remain. A step of 3 is too much, so that tick pays nothing
// and the steps begin again at 1; the same happens once more with the last coin. In the second
// case 3 of the 4 missing coins are in after two ticks, so the third pays 1.
INSTANTIATE_TEST_SUITE_P(Player, PlayerDeposit,
                         ::testing::Values(DepositCase{5.0f, 100, {1, 2, 0, 1, 0, 1}, 0.0f},
                                           DepositCase{100.0f, 4, {1, 2, 1}, 96.0f}));

using PlayerCoinWall = CoinWallFixture;

TEST_F(PlayerCoinWall, CoinsFlyFromAboveTheCharacterUntilTheContactEnds) {
    BuildPlayer({0.0f, 0.0f, 1.0f});
    auto* pool = scene().CreateObject("ObjectPool")->AddComponent<ObjectPool>();
    // A bare object is enough for a coin here, because the seam below stands in for its flight.
    pool->coinTemplate = Template{"Coin", [](GameObject&) {}};
    BuildSpot(1000);
    gm->coinCurrent = 1000.0f;
    std::vector<bool> sound;
    std::vector<glm::vec3> from;
    glm::vec3 aimedAt{-1.0f};
    auto& seams = GameSeams::Get();
    seams.coinMoveBaseSound = [&](bool play) { sound.push_back(play); };
    seams.flyCoinToUpgrade = [&](GameObject* coin, const glm::vec3& target) {
        EXPECT_TRUE(coin->activeSelf());
        from.push_back(coin->transform.position());
        aimedAt = target;
        coin->SetActive(false);
    };
    // No walking is involved: the contact begins with this call and lasts until OnCollisionExit is
    // called below.
    manager->OnCollisionEnter(wallCollider);
    Frames(30);
    ASSERT_FALSE(from.empty());
    // The character stands at z = 1, so the first coin starts half a unit above its position.
    EXPECT_EQ(from.front(), glm::vec3(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(aimedAt, wall->transform.position());
    EXPECT_EQ(sound, std::vector<bool>{true});

    manager->OnCollisionExit(wallCollider);
    size_t flown = from.size();
    Frames(30);
    EXPECT_EQ(from.size(), flown);
    EXPECT_EQ(sound, (std::vector<bool>{true, false}));
}

// The normal-mode base of world 1: walk into the first room's coin wall, pay in, walk away.
TEST(PlayerBaseScene, LeavingTheCoinWallStoresTheDepositAndTheWallet) {
    // The fixture tests use balance tables of their own, so cached tables are dropped before the
    // real scene loads.
    TableCaches::ResetAllForTests();
    Harness harness;
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, 10.0f);
    ASSERT_TRUE(harness.Load("GamePlay"));
    Scene& scene = SceneManager::GetActiveScene();
    GameObject* player = scene.FindWithTag(Variable::TagPlayer);
    ASSERT_NE(player, nullptr);
    AssembleCharacterBody(*player);
    auto* manager = player->GetComponent<PlayerManager>();
    harness.Frames(3);

    GameObject* wall = scene.FindWithTag(Variable::TagWallUpdate);
    ASSERT_NE(wall, nullptr);
    DoorUpdate* door = wall->parent()->GetComponent<DoorUpdate>();
    GameObject* room = wall->parent()->parent()->parent();
    // Horizontal direction from the room's origin to the wall. Height is dropped and the length
    // made 1 so that x and z can serve directly as a joystick direction.
    glm::vec3 out = wall->transform.position() - room->transform.position();
    out.y = 0.0f;
    out = glm::normalize(out);
    glm::vec3 face = wall->transform.position();
    face.y = 0.0f;
    // Puts the character on the ground 1.5 units short of the wall on the room's side, so walking
    // along the same direction runs into it.
    ASSERT_TRUE(ScenarioHooks::Get().teleportPlayer(face - out * 1.5f));

    // Adds up the paid coins of the spots in the rooms of the stored layout. A layout that is
    // absent or does not parse counts as 0.
    auto storedDeposits = [] {
        auto layout = ParseBaseDataList(PlayerPrefs::GetString("level1", ""));
        int sum = 0;
        if (layout)
            for (const BaseData& room : layout->baseDataList)
                for (const DoorUpdateData& spot : room.listDoorUpdate.listDoorUpdate) sum += spot.goldToUpdateCurrent;
        return sum;
    };
    ASSERT_EQ(storedDeposits(), 0);

    harness.HoldJoystick({out.x, out.z});
    // The limit of 300 frames ends the walk even if the deposit never reaches 10, and the check
    // below then fails.
    for (int i = 0; i < 300 && door->coinCountToUpdateCurrent < 10; ++i) harness.Frame();
    harness.RunSeconds(0.5);
    EXPECT_EQ(door->coinCountToUpdateCurrent, 10) << "1 + 2 + 3 + 4 empties a wallet of 10";
    EXPECT_EQ(storedDeposits(), 0) << "nothing is stored while the character stays";

    // Walking back ends the contact, and that is the moment the deposit and the emptied wallet are
    // stored.
    harness.HoldJoystick({-out.x, -out.z});
    harness.RunSeconds(1.0);
    EXPECT_FALSE(manager->isTouchDoorUpdate);
    EXPECT_EQ(storedDeposits(), 10);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Variable::CointCountPlaypref, -1.0f), 0.0f);
}

} // namespace
