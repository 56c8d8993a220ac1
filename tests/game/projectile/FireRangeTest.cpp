/*
 * Drives a FireRange with fixed 0.02 s ticks and counts the frames in which it is on, then hides
 * and shows its object to check that pulses do not resume by themselves.
 */
#include "engine/core/EngineFixture.h"

#include "game/projectile/FireRange.h"

using namespace fw;

namespace {

TEST_F(EngineTest, FlameBurnsATenthOfASecondOncePerInterval) {
    auto* volume = scene().CreateObject("rangeFire");
    auto* fire = volume->AddComponent<FireRange>();
    fire->damage = 1;
    fire->fireRate = 0.2f;
    fire->StartInit();
    int onFrames = 0;
    // 0.9 s at 0.02 s frames: pulses start at 0, 0.3 and 0.6 s.
    for (int i = 0; i < 45; ++i) {
        if (fire->isOn) ++onFrames;
        Engine::Tick(0.02);
    }
    // Each pulse lasts 0.1 / 0.02 = 5 frames, and three pulses make 15.
    EXPECT_EQ(onFrames, 15);
    volume->SetActive(false);
    EXPECT_FALSE(fire->isOn);
    volume->SetActive(true);
    Engine::RunFrames(20, 0.02);
    EXPECT_FALSE(fire->isOn) << "hiding the volume ends its pulses until it is started again";
}

} // namespace
