/*
 * Covers projection from world to window, the choice of the main camera, a rig that follows a
 * target, and the selection of world looks. Projection tests place a camera by hand, while the rig
 * tests put a camera and a rig on one object and let engine ticks move it. The rig's results are
 * read from its transform after each tick, except for a snap, which shows at once.
 */
#include "engine/view/Camera.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/CameraRig.h"
#include "engine/view/WorldLook.h"

#include <cmath>

using namespace fw;

class CameraTest : public EngineTest {};

TEST_F(CameraTest, ProjectsAheadToTheCentreAndKeepsRightOnTheRight) {
    auto* cam = scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
    glm::vec2 window{540.0f, 960.0f};
    // The point lies on the view axis, so it lands in the middle of the 540 by 960 window, at 270
    // and 480.
    auto centre = cam->WorldToWindow({0.0f, 0.0f, 0.0f}, window);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 480.0f, 1e-3f);
    auto right = cam->WorldToWindow({2.0f, 1.0f, 0.0f}, window);
    ASSERT_TRUE(right);
    EXPECT_GT(right->x, 270.0f) << "+x is on the right when looking along +z";
    // Window y grows downwards, so a higher point has a smaller y.
    EXPECT_LT(right->y, 480.0f) << "+y is up the screen";
    EXPECT_FALSE(cam->WorldToWindow({0.0f, 0.0f, -20.0f}, window)) << "behind the camera";

    // Turned to look along +x, the world's -z is on the right.
    cam->transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The camera is moved before it is turned, since the direction to look in depends on where it
    // stands.
    cam->transform().LookAt({10.0f, 0.0f, 0.0f});
    auto side = cam->WorldToWindow({10.0f, 0.0f, -2.0f}, window);
    ASSERT_TRUE(side);
    EXPECT_GT(side->x, 270.0f);
}

TEST_F(CameraTest, WiderFieldOfViewShowsMore) {
    auto* cam = scene().CreateObject("Cam")->AddComponent<Camera>();
    cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
    glm::vec2 window{540.0f, 960.0f};
    float narrow = cam->WorldToWindow({2.0f, 0.0f, 0.0f}, window)->x;
    cam->fieldOfView = 80.0f;
    float wide = cam->WorldToWindow({2.0f, 0.0f, 0.0f}, window)->x;
    // A wider angle squeezes the same point towards the centre line at 270 without crossing it.
    EXPECT_LT(wide, narrow);
    EXPECT_GT(wide, 270.0f);
}

TEST_F(CameraTest, MainIsTheLatestEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = scene().CreateObject("A")->AddComponent<Camera>();
    auto* b = scene().CreateObject("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), b);
    // Switching off the object and disabling the component both take a camera out of the choice,
    // and coming back restores it.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), b);
    a->SetEnabled(false);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // It has to be the main camera again before it is destroyed, or the last check would pass
    // without anything being forgotten. The tick lets the destruction finish.
    a->SetEnabled(true);
    scene().Destroy(a->gameObject());
    Engine::Tick(Engine::kHeadlessFrame);
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera is forgotten";
}

class CameraRigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        target = scene().CreateObject("Player");
        GameObject* camObject = scene().CreateObject("Main Camera");
        camObject->AddComponent<Camera>();
        rig = camObject->AddComponent<CameraRig>();
        rig->pitch = 60.0f;
        rig->distance = 20.0f;
        // No focus offset, so the rig aims at the target's own position and the distances below
        // can be compared exactly.
        rig->focusOffset = glm::vec3(0.0f);
        rig->SetTarget(target);
    }
    glm::vec3 CameraPosition() const { return rig->transform().position(); }
    GameObject* target = nullptr;
    CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, SitsBehindAndAboveAtItsPitchLookingAtTheTarget) {
    target->transform.SetPosition({5.0f, 0.0f, 3.0f});
    // One tick is enough for the exact place: the first frame does not ease in from where the
    // camera was created.
    Engine::Tick(Engine::kHeadlessFrame);
    glm::vec3 offset = CameraPosition() - glm::vec3(5.0f, 0.0f, 3.0f);
    EXPECT_NEAR(glm::length(offset), 20.0f, 1e-3f);
    // At pitch 60 and distance 20 the camera is 17.32 up and 10 back.
    EXPECT_NEAR(offset.y, 20.0f * std::sin(glm::radians(60.0f)), 1e-3f);
    EXPECT_NEAR(offset.z, -20.0f * std::cos(glm::radians(60.0f)), 1e-3f) << "behind: the camera looks along +z";
    EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
    glm::vec3 forward = rig->transform().forward();
    // A dot product of 1 between unit vectors means that the camera looks straight back along its
    // offset, at the target.
    EXPECT_NEAR(glm::dot(forward, -glm::normalize(offset)), 1.0f, 1e-4f);
    auto onScreen = Camera::main()->WorldToWindow(target->transform.position(), {540.0f, 960.0f});
    ASSERT_TRUE(onScreen);
    EXPECT_NEAR(onScreen->x, 270.0f, 0.5f);
    EXPECT_NEAR(onScreen->y, 480.0f, 0.5f);
}

TEST_F(CameraRigTest, EasesAfterAMovingTargetAndSnapsOnRequest) {
    // This tick settles the rig on the target first, so the next one measures easing and not the
    // initial placement.
    Engine::Tick(Engine::kHeadlessFrame);
    glm::vec3 start = CameraPosition();
    target->transform.SetPosition({10.0f, 0.0f, 0.0f});
    Engine::Tick(Engine::kHeadlessFrame);
    float moved = CameraPosition().x - start.x;
    EXPECT_GT(moved, 0.5f);
    EXPECT_LT(moved, 9.0f) << "one frame covers part of the way";
    Engine::RunFrames(120);
    EXPECT_NEAR(CameraPosition().x, 10.0f, 0.01f);

    target->transform.SetPosition({-30.0f, 0.0f, 0.0f});
    // The new position is read without a tick, so Snap has to move the camera itself.
    rig->Snap();
    EXPECT_NEAR(CameraPosition().x, -30.0f, 1e-4f);
}

TEST_F(CameraRigTest, ZoomScalesTheDistanceOverUnscaledTime) {
    Engine::Tick(Engine::kHeadlessFrame);
    Time::timeScale = 0.1f; // slow motion must not slow the zoom
    rig->ZoomTo(0.5f, 0.5f);
    EXPECT_TRUE(rig->zooming());
    // The first check falls inside the zoom and the second, 45 frames in all, after its end. At a
    // time scale of 0.1, scaled time would have come only a tenth as far and the zoom would still
    // be running.
    Engine::RunFrames(15);
    float half = glm::length(CameraPosition() - target->transform.position());
    EXPECT_LT(half, 20.0f);
    EXPECT_GT(half, 10.0f);
    Engine::RunFrames(30);
    EXPECT_FALSE(rig->zooming());
    EXPECT_NEAR(glm::length(CameraPosition() - target->transform.position()), 10.0f, 1e-3f);
    // Without a duration the full distance is back by the next tick.
    rig->ZoomTo(1.0f);
    Engine::Tick(Engine::kHeadlessFrame);
    EXPECT_NEAR(glm::length(CameraPosition() - target->transform.position()), 20.0f, 1e-3f);
}

TEST_F(CameraRigTest, KeepsItsPlaceWhenTheTargetIsGone) {
    target->transform.SetPosition({4.0f, 0.0f, 0.0f});
    Engine::Tick(Engine::kHeadlessFrame);
    glm::vec3 before = CameraPosition();
    // The rig must drop its pointer to the destroyed target and stay put, not fall back to the
    // origin.
    scene().Destroy(target);
    Engine::RunFrames(3);
    EXPECT_EQ(rig->target(), nullptr);
    EXPECT_NEAR(glm::distance(CameraPosition(), before), 0.0f, 1e-4f);
}

TEST(WorldLook, SelectsByIndexAndIgnoresStrayOnes) {
    ASSERT_EQ(WorldLook::All().size(), 3u);
    WorldLook::Select(2);
    EXPECT_EQ(WorldLook::SelectedIndex(), 2);
    EXPECT_EQ(WorldLook::Selected().name, WorldLook::All()[2].name);
    WorldLook::Select(7);
    // Clamping would turn -1 into 0, so a selection still at 2 shows that stray indices are
    // ignored.
    WorldLook::Select(-1);
    EXPECT_EQ(WorldLook::SelectedIndex(), 2);
    for (const auto& look : WorldLook::All()) {
        EXPECT_LT(look.fogStart, look.fogEnd) << look.name;
        EXPECT_LT(look.lightDirection.y, 0.0f) << look.name << ": light comes from above";
    }
    // The selection is static and outlives the test, so the first look is put back.
    WorldLook::Select(0);
}
