/*
 * Checks how named Animator states turn into part transforms on a small figure, then checks the
 * motion curves by themselves. Build() makes the figure, its states and the mapping from state
 * names to motions. A test plays a state, and Advance() moves the animator's time before the pose
 * is applied, so the parts show the new time. Results are compared with the transforms that Part()
 * stored in rest. The parameterised and plain tests near the end need no scene and call
 * EvaluateMotion() with a motion, a time and a length.
 */
#include "engine/anim/FigurePose.h"

#include "engine/anim/Animator.h"
#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/visual/Visual.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <string>
#include <vector>

using namespace fw;

namespace {

// Seconds in one pass of the walk. The tests step through it by quarters: 0.2 s in, the left leg
// is forward, and at 0.6 s the right one is.
constexpr float kWalkLength = 0.8f;

// A stick figure: a body at the root's feet, a head, arms at the shoulders,
// legs at the hips and a held item, all children of one root.
class FigurePoseTest : public EngineTest {
protected:
    // The order of the calls matters: Part() uses pose and the limbs are parented to body, so both
    // must exist before the limbs are made. Dance gets no MapState() call, which gives the tests a
    // valid state without a motion. The root stands away from the origin, so a pose that wrote to
    // it would show.
    void Build(int layers = 1) {
        root = scene().CreateObject("figure");
        root->transform.localPosition = {3.0f, 0.0f, -2.0f};
        anim = root->AddComponent<Animator>(layers);
        anim->AddState({"Stand", 1.0f, true});
        anim->AddState({"Walk", kWalkLength, true});
        anim->AddState({"Hold", 0.3f, true});
        anim->AddState({"Shoot", 0.3f, true});
        anim->AddState({"Die", 1.2f, false});
        anim->AddState({"Dance", 1.0f, true});
        pose = root->AddComponent<FigurePose>();
        body = Part(*root, FigurePart::Body, {0.0f, 0.0f, 0.0f});
        Part(*body, FigurePart::Head, {0.0f, 1.5f, 0.0f});
        Part(*body, FigurePart::LeftArm, {-0.35f, 1.4f, 0.0f});
        Part(*body, FigurePart::RightArm, {0.35f, 1.4f, 0.0f});
        Part(*body, FigurePart::LeftLeg, {-0.15f, 0.8f, 0.0f});
        Part(*body, FigurePart::RightLeg, {0.15f, 0.8f, 0.0f});
        // The held item is a child of the root, not of the body, so it does not inherit the body's
        // movement. The pose has to move it along itself.
        Part(*root, FigurePart::Held, {0.25f, 1.05f, 0.35f});
        pose->MapState("Stand", FigureMotion::Idle);
        // The last argument names the animator float that scales the swing. Tests that never set
        // it still expect a full walk.
        pose->MapState("Walk", FigureMotion::Walk, 1.0f, "stride");
        pose->MapState("Hold", FigureMotion::Aim);
        pose->MapState("Shoot", FigureMotion::Fire);
        pose->MapState("Die", FigureMotion::DeathSink);
    }

    // Position and rotation are set before SetPart(), so the pose receives a part that already
    // stands in its rest place. The same values go into rest under the part's enum value, which
    // must therefore stay below kFigurePartCount.
    GameObject* Part(GameObject& parent, FigurePart part, glm::vec3 at) {
        GameObject* o = scene().CreateObject("part", &parent);
        o->transform.localPosition = at;
        // A rest rotation, so a pose that forgets it shows.
        o->transform.localRotation = glm::angleAxis(0.1f, glm::vec3(0, 1, 0));
        rest[static_cast<size_t>(part)] = {at, o->transform.localRotation};
        pose->SetPart(part, o);
        return o;
    }

    Transform& T(FigurePart p) { return pose->Part(p)->transform; }
    // Where the end of a hanging limb points, in its parent's space.
    glm::vec3 Hanging(FigurePart p) { return T(p).localRotation * glm::vec3(0.0f, -1.0f, 0.0f); }

    // Time and pose are moved by hand, without an engine frame. The animator goes first, as
    // Apply() would otherwise pose the parts for the old time.
    void Advance(float seconds) {
        anim->Advance(seconds);
        pose->Apply();
    }

    // The comparison is exact, with no tolerance: a part at rest must hold the stored values
    // themselves. Part() leaves the scale alone, so one is its rest value.
    bool AtRest(FigurePart p) {
        const auto& r = rest[static_cast<size_t>(p)];
        return glm::all(glm::equal(T(p).localPosition, r.first)) &&
               glm::all(glm::equal(T(p).localRotation, r.second)) && T(p).localScale == glm::vec3(1.0f);
    }

    GameObject* root = nullptr;
    GameObject* body = nullptr;
    Animator* anim = nullptr;
    FigurePose* pose = nullptr;
    std::array<std::pair<glm::vec3, glm::quat>, kFigurePartCount> rest{};
};

TEST_F(FigurePoseTest, WalkSwingsLegsAndArmsInOppositePhasesOncePerPass) {
    Build();
    anim->Play("Walk");
    Advance(kWalkLength / 4.0f);
    float left = Hanging(FigurePart::LeftLeg).z, right = Hanging(FigurePart::RightLeg).z;
    EXPECT_GT(left, 0.2f);
    EXPECT_LT(right, -0.2f);
    // Each arm swings with the opposite leg.
    EXPECT_LT(Hanging(FigurePart::LeftArm).z, -0.2f);
    EXPECT_GT(Hanging(FigurePart::RightArm).z, 0.2f);
    // This reaches 0.6 s, half a pass later, where the legs must have traded places. The next half
    // pass reaches 1.0 s, which is 0.2 s into the second pass, so the first values have to return.
    Advance(kWalkLength / 2.0f);
    EXPECT_NEAR(Hanging(FigurePart::LeftLeg).z, right, 1e-4f);
    EXPECT_NEAR(Hanging(FigurePart::RightLeg).z, left, 1e-4f);
    Advance(kWalkLength / 2.0f);
    EXPECT_NEAR(Hanging(FigurePart::LeftLeg).z, left, 1e-4f);
}

TEST_F(FigurePoseTest, StrideFollowsTheStrengthParameter) {
    Build();
    anim->Play("Walk");
    anim->SetFloat("stride", 1.0f);
    Advance(kWalkLength / 4.0f);
    glm::quat full = T(FigurePart::LeftLeg).localRotation;
    anim->SetFloat("stride", 0.5f);
    // A step of zero seconds applies the pose again at the same walk time, so the strength is the
    // one thing that differs between the two samples.
    Advance(0.0f);
    // Multiplying by the inverse of the rest rotation strips it off and leaves just the turn added
    // by the walk. Without this the 0.1 rad of rest would be counted in both angles and half the
    // stride would not give half the angle.
    float angleFull = glm::angle(glm::inverse(rest[static_cast<size_t>(FigurePart::LeftLeg)].second) * full);
    float angleHalf = glm::angle(glm::inverse(rest[static_cast<size_t>(FigurePart::LeftLeg)].second) *
                                 T(FigurePart::LeftLeg).localRotation);
    EXPECT_GT(angleFull, 0.3f);
    EXPECT_NEAR(angleHalf, angleFull / 2.0f, 1e-3f);
}

TEST_F(FigurePoseTest, DeathTipsTheBodyOverAndSinksItWhileTheRootStays) {
    Build();
    anim->Play("Die");
    std::vector<float> heights;
    // Samples run from 0.5 s to 3.0 s while Die lasts 1.2 s and does not loop. Most of them thus
    // lie past the end of the state, where the body must go on sinking.
    for (int i = 0; i < 6; ++i) {
        Advance(0.5f);
        heights.push_back(T(FigurePart::Body).localPosition.y);
    }
    // Lying: the body's up axis has turned nearly flat.
    glm::vec3 up = T(FigurePart::Body).localRotation * glm::vec3(0, 1, 0);
    // An upright body has up.y = 1; below 0.3 it leans more than about 72 degrees.
    EXPECT_LT(std::abs(up.y), 0.3f);
    // Comparison starts with the sample at 1.5 s against the one at 1.0 s, so the height during
    // the first part of the fall is left open.
    for (size_t i = 2; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]) << "sample " << i;
    EXPECT_LT(heights.back(), -0.5f);
    EXPECT_EQ(root->transform.localPosition, glm::vec3(3.0f, 0.0f, -2.0f));
    EXPECT_EQ(root->transform.localRotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(FigurePoseTest, TheBodyCarriesTheHeldItemWhenItFalls) {
    Build();
    // Shoulders to hand: the item's place against the body, which a fall must keep.
    auto grip = [&] {
        // Body and item share the root as parent, so their difference is an offset in root space.
        // The inverse body rotation brings it into the body's own space, where it stays constant
        // if the item moves rigidly with the body.
        return glm::inverse(T(FigurePart::Body).localRotation) *
               (T(FigurePart::Held).localPosition - T(FigurePart::Body).localPosition);
    };
    // Taken before any pose is applied, so this is the grip of the rest transforms.
    glm::vec3 standing = grip();
    anim->Play("Die");
    Advance(1.0f);
    EXPECT_LT(T(FigurePart::Held).localPosition.y, 0.7f);
    EXPECT_LT(glm::length(grip() - standing), 1e-4f);
    EXPECT_LT(std::abs((T(FigurePart::Held).localRotation * glm::vec3(0, 0, 1)).z), 0.3f) << "it points up with the arms";
}

TEST_F(FigurePoseTest, FireKicksTheHeldItemBackAtTheStartOfEveryPass) {
    Build();
    anim->Play("Shoot");
    // The three steps add up to 0.3 s, the length of Shoot, so each round samples 0.01 s and 0.28
    // s into a pass. Changing one step means changing another, or later rounds drift away from the
    // kick.
    for (int pass = 0; pass < 3; ++pass) {
        Advance(0.01f);
        float kicked = T(FigurePart::Held).localPosition.z;
        Advance(0.27f);
        float settled = T(FigurePart::Held).localPosition.z;
        EXPECT_LT(kicked, settled - 0.05f) << "pass " << pass;
        Advance(0.02f);
    }
    // Between kicks the item is held out in front of its rest place.
    EXPECT_GT(T(FigurePart::Held).localPosition.z, rest[static_cast<size_t>(FigurePart::Held)].first.z);
}

TEST_F(FigurePoseTest, CrossFadeBlendsTheTwoMotionsByItsWeight) {
    Build();
    // From the unmapped state, which is the rest pose, into a held aim.
    anim->Play("Dance");
    anim->CrossFadeInFixedTime("Hold", 1.0f);
    // Half of the one-second fade gives weight 0.5. The later 0.6 s finishes the fade and is also
    // two whole passes of the 0.3 s Hold, so both frames see the aim at the same point of its
    // loop.
    Advance(0.5f);
    ASSERT_NEAR(anim->FadeWeight(), 0.5f, 1e-5f);
    FigureFrame midway = pose->Evaluate();
    glm::vec3 armMid = Hanging(FigurePart::RightArm);
    Advance(0.6f);
    ASSERT_EQ(anim->PreviousState(), "");
    FigureFrame end = pose->Evaluate();
    // Every offset is half way between the rest pose's (none) and the aim's.
    EXPECT_GT(glm::length(end[FigurePart::Held].move), 0.05f);
    for (size_t i = 0; i < end.parts.size(); ++i) {
        EXPECT_LT(glm::length(midway.parts[i].move - end.parts[i].move * 0.5f), 1e-5f) << "part " << i;
        EXPECT_LT(glm::length(midway.parts[i].turn - end.parts[i].turn * 0.5f), 1e-5f) << "part " << i;
    }
    // And the posed arm is between its rest and its aim.
    glm::vec3 armRest = rest[static_cast<size_t>(FigurePart::RightArm)].second * glm::vec3(0, -1, 0);
    glm::vec3 armEnd = Hanging(FigurePart::RightArm);
    EXPECT_GT(armMid.z, armRest.z + 0.02f);
    EXPECT_LT(armMid.z, armEnd.z - 0.02f);
}

TEST_F(FigurePoseTest, UnknownStatesAndMissingAnimatorLeaveTheRestPose) {
    Build();
    anim->Play("Walk");
    Advance(0.3f);
    EXPECT_FALSE(AtRest(FigurePart::LeftLeg));
    // The walk has moved the parts by now, so an unmapped state must put them back and not merely
    // leave them alone.
    anim->Play("Dance");
    Advance(0.4f);
    for (int p = 0; p < kFigurePartCount; ++p) EXPECT_TRUE(AtRest(static_cast<FigurePart>(p))) << "part " << p;

    // This object has a mapped state but no Animator, and nothing calls Apply() on it. The
    // engine's own frames must run without moving the arm.
    GameObject* lone = scene().CreateObject("lone");
    auto* still = lone->AddComponent<FigurePose>();
    GameObject* arm = scene().CreateObject("arm", lone);
    arm->transform.localPosition = {0.4f, 1.4f, 0.0f};
    still->SetPart(FigurePart::RightArm, arm);
    still->MapState("Walk", FigureMotion::Walk);
    Engine::RunFrames(3);
    EXPECT_EQ(arm->transform.localPosition, glm::vec3(0.4f, 1.4f, 0.0f));
}

TEST_F(FigurePoseTest, LayersDriveOnlyTheirOwnParts) {
    Build(2);
    // Layer 1 takes the body and legs; arms, head and held item stay with layer 0.
    pose->DriveParts(1, {FigurePart::Body, FigurePart::LeftLeg, FigurePart::RightLeg});
    anim->Play("Hold", 0);
    anim->Play("Walk", 1);
    Advance(kWalkLength / 4.0f);
    // The legs walk on layer 1 while the arms hold the aim of layer 0 and do not swing.
    EXPECT_GT(Hanging(FigurePart::LeftLeg).z, 0.2f);
    // A walk reaching the arms would put them on opposite sides, more than 0.4 apart in z as in
    // the first walk test. Equal values show that layer 1 has not touched them.
    EXPECT_NEAR(Hanging(FigurePart::LeftArm).z, Hanging(FigurePart::RightArm).z, 1e-4f);
    EXPECT_GT(T(FigurePart::Held).localPosition.y, rest[static_cast<size_t>(FigurePart::Held)].first.y + 0.05f);
}

TEST_F(FigurePoseTest, ThePoseIsAFunctionOfTheAnimatorOnly) {
    Build();
    anim->Play("Walk");
    // One single step from zero leaves the animator's time at exactly 0.37f. Splitting it could
    // add rounding, and the comparisons with EvaluateMotion() below use exact equality.
    Advance(0.37f);
    glm::quat leg = T(FigurePart::LeftLeg).localRotation;
    glm::vec3 body = T(FigurePart::Body).localPosition;
    // Posing again without time passing changes nothing, and the pose is the motion of the state at its time.
    pose->Apply();
    pose->Apply();
    EXPECT_EQ(T(FigurePart::LeftLeg).localRotation, leg);
    EXPECT_EQ(T(FigurePart::Body).localPosition, body);
    FigureFrame again = pose->Evaluate();
    FigureFrame direct = EvaluateMotion(FigureMotion::Walk, 0.37f, kWalkLength);
    for (int p = 0; p < kFigurePartCount; ++p) {
        EXPECT_EQ(again.parts[static_cast<size_t>(p)].turn, direct.parts[static_cast<size_t>(p)].turn);
        EXPECT_EQ(again.parts[static_cast<size_t>(p)].move, direct.parts[static_cast<size_t>(p)].move);
    }
}

TEST_F(FigurePoseTest, AnotherAnimatorIsReadByItsOwnStateNames) {
    Build();
    anim->Play("Walk");
    Advance(0.3f);
    // The same state indices name other states on this one: index 1 is a death here.
    GameObject* other = scene().CreateObject("other");
    auto* second = other->AddComponent<Animator>();
    second->AddState({"Dance", 1.0f, true});
    second->AddState({"Die", 1.2f, false});
    second->Play("Die");
    // Advance() of the fixture would move the figure's own animator, so this one is moved
    // directly.
    second->Advance(1.0f);
    pose->animator = second;
    pose->Apply();
    glm::vec3 up = T(FigurePart::Body).localRotation * glm::vec3(0, 1, 0);
    EXPECT_LT(std::abs(up.y), 0.3f);
    // The leg need not be at rest in a death, but it must stay under the 0.2 swing that a walk
    // shows at its quarter pass.
    EXPECT_TRUE(AtRest(FigurePart::LeftLeg) || std::abs(Hanging(FigurePart::LeftLeg).z) < 0.2f);
}

TEST_F(FigurePoseTest, PosesEveryFrameThroughLateUpdate) {
    Build();
    anim->Play("Walk");
    // No Advance() or Apply() here: the engine frames have to move the animator and then pose the
    // parts.
    Engine::RunFrames(12);
    EXPECT_FALSE(AtRest(FigurePart::LeftLeg));
    EXPECT_NEAR(Hanging(FigurePart::LeftLeg).z, -Hanging(FigurePart::RightLeg).z, 1e-4f);
}

TEST_F(FigurePoseTest, FollowersWearTheLeadsMaterialOnlyWhileItIsSwapped) {
    Build();
    MaterialRef torso = MakeMaterial("torso", {0, 0, 1, 1});
    MaterialRef skin = MakeMaterial("skin", {1, 0.8f, 0.6f, 1});
    MaterialRef flash = MakeMaterial("flash", {1, 1, 1, 1});
    auto* lead = body->AddComponent<MeshRenderer>(Primitive::Box, torso);
    // The head's own material differs from the lead's. Handing the lead's material back to all
    // followers after the swap would therefore fail on the head, though not on the arm.
    auto* head = pose->Part(FigurePart::Head)->AddComponent<MeshRenderer>(Primitive::Sphere, skin);
    auto* arm = pose->Part(FigurePart::LeftArm)->AddComponent<MeshRenderer>(Primitive::Capsule, torso);
    pose->FollowMaterial(lead, {head, arm});
    Engine::RunFrames(1);
    EXPECT_EQ(head->material, skin);
    lead->material = flash;
    Engine::RunFrames(1);
    EXPECT_EQ(head->material, flash);
    EXPECT_EQ(arm->material, flash);
    lead->material = torso;
    Engine::RunFrames(1);
    EXPECT_EQ(head->material, skin);
    EXPECT_EQ(arm->material, torso);
}

// One sample of a motion: seconds is the time since its start and may exceed length, as in the
// FallStart case at 2.0 s of 1.0.
struct SquashCase {
    FigureMotion motion;
    float seconds;
    float length;
    bool squashed;
};

class MotionSquash : public ::testing::TestWithParam<SquashCase> {};

TEST_P(MotionSquash, OnlyLandingsSquashTheBody) {
    const SquashCase& c = GetParam();
    glm::vec3 s = EvaluateMotion(c.motion, c.seconds, c.length)[FigurePart::Body].scale;
    // A squash needs both signs, a body at least 5% lower and 2% wider. A case marked false passes
    // as soon as one of them is absent.
    EXPECT_EQ(s.y < 0.95f && s.x > 1.02f, c.squashed) << s.x << " " << s.y;
}

INSTANTIATE_TEST_SUITE_P(Motions, MotionSquash,
                         ::testing::Values(SquashCase{FigureMotion::FallStart, 0.2f, 1.0f, false},
                                           SquashCase{FigureMotion::FallStart, 0.62f, 1.0f, true},
                                           SquashCase{FigureMotion::FallStart, 2.0f, 1.0f, false},
                                           SquashCase{FigureMotion::FallEnd, 0.4f, 0.5f, true},
                                           SquashCase{FigureMotion::Walk, 0.2f, 0.8f, false},
                                           SquashCase{FigureMotion::DeathSink, 0.7f, 1.2f, false}));

TEST(FigureMotions, FallEndRisesFromWhereFallStartLies) {
    // Three seconds into a one-second fall is well past its end, so this frame is the pose that
    // the fall holds. Only turns are compared with the rise, not offsets.
    FigureFrame lying = EvaluateMotion(FigureMotion::FallStart, 3.0f, 1.0f);
    FigureFrame rising = EvaluateMotion(FigureMotion::FallEnd, 0.0f, 0.5f);
    FigureFrame stood = EvaluateMotion(FigureMotion::FallEnd, 0.5f, 0.5f);
    for (int p = 0; p < kFigurePartCount; ++p) {
        auto i = static_cast<size_t>(p);
        EXPECT_LT(glm::length(lying.parts[i].turn - rising.parts[i].turn), 1e-5f) << "part " << p;
        EXPECT_LT(glm::length(stood.parts[i].turn), 1e-5f) << "part " << p;
    }
    // Guards against both frames being all zero, which would satisfy the comparisons in the loop.
    // In radians, -1.2 is about 69 degrees.
    EXPECT_LT(lying[FigurePart::Body].turn.x, -1.2f);
}

TEST(FigureMotions, SwingRaisesTheArmBeforeTheMiddleAndLandsForwardOnIt) {
    float raised = EvaluateMotion(FigureMotion::Swing, 0.38f, 1.0f)[FigurePart::RightArm].turn.x;
    float blow = EvaluateMotion(FigureMotion::Swing, 0.5f, 1.0f)[FigurePart::RightArm].turn.x;
    float back = EvaluateMotion(FigureMotion::Swing, 1.0f, 1.0f)[FigurePart::RightArm].turn.x;
    // Above the shoulder (past a quarter turn forward), then forward and below it, then hanging again.
    EXPECT_LT(raised, -1.8f);
    EXPECT_GT(blow, -1.5f);
    EXPECT_LT(blow, -0.4f);
    EXPECT_NEAR(back, 0.0f, 1e-6f);
}

} // namespace
