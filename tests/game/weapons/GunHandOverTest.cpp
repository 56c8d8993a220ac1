#include "engine/visual/Visual.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/weapons/WeaponFixture.h"

#include <string>

using namespace fw;

namespace {

// What a gun leaves when another takes its place in the middle of an engagement.
class GunHandOver : public WeaponWorld {
protected:
    // The volumes and effects of the weapon set that are showing now.
    std::vector<std::pair<const char*, GameObject*>> Shown() {
        std::vector<std::pair<const char*, GameObject*>> shown;
        GunController& g = gun();
        for (auto [name, o] : std::initializer_list<std::pair<const char*, GameObject*>>{
                 {"efxFireAF", g.efxFireAF},
                 {"EfxFire", g.EfxFire},
                 {"rangeFire", g.rangeFire},
                 {"ShortGunRange", g.ShortGunRange},
                 {"ShortGunEfx", g.ShortGunEfx},
                 {"sniperEfx", g.sniperEfx},
                 {"efxKatana", g.efxKatana},
                 {"LightSaberRange", g.LightSaberRange},
                 {"efxLightSaber", g.efxLightSaber},
                 {"LaserOriginEfx", g.LaserOriginEfx},
                 {"LaserCollideEfx", g.LaserCollideEfx},
                 {"LaserOriginCollideEfx", g.LaserOriginCollideEfx},
             })
            if (o->activeInHierarchy())
                shown.emplace_back(name, o);
        return shown;
    }
};

enum class HandOver { Equip, TrialEndsOnItsKill };

struct HandOverCase {
    int gun;
    // Shown only while the gun is in the middle of what it does.
    GameObject* GunController::*busy;
    HandOver how;
};

TEST_F(GunHandOver, NothingOfTheLeavingGunStaysShownOrHurts) {
    using G = GunController;
    const HandOverCase cases[] = {
        {2, &G::LaserCollideEfx, HandOver::Equip},  {4, &G::ShortGunRange, HandOver::Equip},
        {9, &G::sniperEfx, HandOver::Equip},        {10, &G::rangeFire, HandOver::Equip},
        {13, &G::LightSaberRange, HandOver::Equip}, {4, &G::ShortGunRange, HandOver::TrialEndsOnItsKill},
        {10, &G::rangeFire, HandOver::TrialEndsOnItsKill}, {13, &G::LightSaberRange, HandOver::TrialEndsOnItsKill},
    };
    for (const HandOverCase& c : cases) {
        const bool trial = c.how == HandOver::TrialEndsOnItsKill;
        SCOPED_TRACE(::testing::Message() << "gun " << c.gun << (trial ? ", trial ends on its kill" : ", equip"));
        TearDown();
        SetUp();
        WriteTable("SpawnLogic", R"([{"stage": 1, "enemyAmount": 1}, {"stage": 2, "enemyAmount": 1}])");
        Build(1);
        EnemySpawnManager* spawner = scene().CreateObject("EnemySpawnManager")->AddComponent<EnemySpawnManager>();
        // One blow of any of these guns kills it; the flame needs one pulse.
        EnemyComponent* first = Enemy({0.5f, 0.0f, 1.5f}, trial ? 5.0f : 1000.0f);
        if (trial) {
            spawner->AmountEnemy = 1;
            gun().TryGun(c.gun);
        } else {
            gun().CheckGunWeapon(c.gun);
        }
        GameObject* busy = gun().*c.busy;
        for (int i = 0; i < 120 && !busy->activeInHierarchy(); ++i)
            Frames(1);
        ASSERT_TRUE(busy->activeInHierarchy()) << "the gun is at work";
        if (trial) {
            // The gun's own blow ends the stage, and with it the trial.
            for (int i = 0; i < 60 && gun().indexOfGun != 1; ++i)
                Frames(1);
            ASSERT_EQ(spawner->AmountEnemy, 0);
            ASSERT_TRUE(first->isDie);
        } else {
            gun().CheckGunWeapon(1);
        }
        Frames(3);
        ASSERT_EQ(gun().indexOfGun, 1);
        for (auto [name, o] : Shown())
            if (o != gun().efxFireAF)
                ADD_FAILURE() << name << " still shown";
        if (c.gun == 2) {
            auto* beam = gun().laserLine->GetComponent<LineRenderer>();
            EXPECT_EQ(beam->points[0], beam->points[1]) << "no beam drawn";
        }

        // The rifle holds fire from now on; an enemy walking where the old gun worked takes nothing.
        manager->isDie = true;
        EnemyComponent* next = Enemy({-0.7f, 0.0f, 1.2f});
        Seconds(1.0);
        EXPECT_EQ(Lost(next), 0.0f);
        for (auto [name, o] : Shown())
            ADD_FAILURE() << name << " shown while the character is dead";
    }
}

} // namespace
