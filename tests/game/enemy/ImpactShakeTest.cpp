/*
 * Checks that blasts and giant deaths shake the camera only when the vibration setting is on. Each
 * case clears the shake, stores the setting, spawns an enemy and triggers its move directly.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/core/Time.h"
#include "engine/view/CameraShake.h"
#include "game/enemy/EnemyBoomb.h"
#include "game/enemy/EnemyGiant.h"

using namespace fw;

namespace {

class ImpactShake : public EnemyWorld {
protected:
    // The shake is global state, so it is stopped here to keep it out of the next test.
    void TearDown() override {
        CameraShake::Stop();
        EnemyWorld::TearDown();
    }
    // Samples 0.05 s ahead, so a new shake can be seen without running a frame.
    static bool Shaking() { return glm::length(CameraShake::Offset(Time::time + 0.05)) > 0.0f; }
};

// The bomber's blast and the giant's landing thump the view, unless vibration is off.
TEST_F(ImpactShake, TheBlastAndTheLandingShakeTheViewOnlyWithVibrationOn) {
    struct Case {
        int kind;
        int vibrate;
        bool shakes;
    } cases[] = {{4, 1, true}, {4, 0, false}, {6, 1, true}, {6, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", vibration " << c.vibrate);
        // Without this, the shake from the case before would trip the assertion below.
        CameraShake::Stop();
        PlayerPrefs::SetInt(Variable::IsVibrate, c.vibrate);
        EnemyComponent* enemy = Spawn(c.kind, {0.0f, 0.0f, 8.0f}, 100.0f);
        ASSERT_FALSE(Shaking());
        if (auto* bomber = enemy->gameObject()->GetComponent<EnemyBoomb>())
            bomber->Boom();
        else
            enemy->gameObject()->GetComponent<EnemyGiant>()->Die();
        EXPECT_EQ(Shaking(), c.shakes);
    }
}

} // namespace
