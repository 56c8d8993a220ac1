/*
 * Checks the figure the character wears: which model a skin number brings up, which parts a colour
 * variant repaints, and how walking and dying move the limbs. The tests build the player through
 * the fixture, take a model from SkinManager's list and read materials or joint rotations from its
 * FigurePose. A change made with CheckSkin is read one frame later.
 */
#include "game/player/PlayerFixture.h"

#include "engine/anim/FigurePose.h"
#include "game/player/SkinManager.h"

using namespace fw;

namespace {

using CharacterFigure = PlayerFixture;

// Takes the first model that is active in the hierarchy and gives null when none is, so callers
// assert on the result before using it.
FigurePose* Worn(SkinManager& skins) {
    for (GameObject* m : skins.listNewSKin)
        if (m->activeInHierarchy()) return m->GetComponent<FigurePose>();
    return nullptr;
}

MeshRenderer* MeshOf(FigurePose& pose, FigurePart p) { return pose.Part(p)->GetComponent<MeshRenderer>(); }

// Turns a straight-down unit vector by the part's local rotation. An unrotated part gives (0, -1,
// 0), and a swing forward or back shows up in z.
glm::vec3 Hanging(FigurePose& pose, FigurePart p) {
    return pose.Part(p)->transform.localRotation * glm::vec3(0.0f, -1.0f, 0.0f);
}

TEST_F(CharacterFigure, AVariantReachesTheSleevesOfModelZeroAndLeavesTheRest) {
    BuildPlayer();
    auto* skins = player->GetComponent<SkinManager>();
    FigurePose* zero = skins->listNewSKin[0]->GetComponent<FigurePose>();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(MeshOf(*zero, FigurePart::Body), skins->skinnedMeshRenderer);
    MaterialRef sleeve = MeshOf(*zero, FigurePart::LeftArm)->material;
    MaterialRef head = MeshOf(*zero, FigurePart::Head)->material;
    MaterialRef leg = MeshOf(*zero, FigurePart::LeftLeg)->material;

    skins->CheckSkin(9);
    Frames(1);
    EXPECT_EQ(Worn(*skins), zero);
    for (FigurePart p : {FigurePart::LeftArm, FigurePart::RightArm})
        EXPECT_EQ(MeshOf(*zero, p)->material, skins->listMatSkin[1]);
    EXPECT_EQ(MeshOf(*zero, FigurePart::Head)->material, head);
    EXPECT_EQ(MeshOf(*zero, FigurePart::LeftLeg)->material, leg);

    skins->CheckSkin(3);
    Frames(1);
    ASSERT_NE(Worn(*skins), nullptr);
    EXPECT_EQ(Worn(*skins)->gameObject(), skins->listNewSKin[3]);
    skins->CheckSkin(0);
    Frames(1);
    EXPECT_EQ(MeshOf(*zero, FigurePart::LeftArm)->material, sleeve);
}

TEST_F(CharacterFigure, EveryModelHasItsOwnColours) {
    BuildPlayer();
    auto* skins = player->GetComponent<SkinManager>();
    std::vector<glm::vec4> seen;
    for (GameObject* m : skins->listNewSKin) {
        auto* pose = m->GetComponent<FigurePose>();
        ASSERT_NE(pose, nullptr);
        glm::vec4 c = MeshOf(*pose, FigurePart::Body)->material->color;
        for (const glm::vec4& other : seen) EXPECT_GT(glm::length(c - other), 0.05f);
        seen.push_back(c);
    }
}

TEST_F(CharacterFigure, WalkingSwingsTheLegsWhileTheArmsKeepTheirHold) {
    BuildPlayer();
    auto* skins = player->GetComponent<SkinManager>();
    FigurePose* pose = Worn(*skins);
    ASSERT_NE(pose, nullptr);
    glm::vec3 arm = Hanging(*pose, FigurePart::RightArm);
    Input::SetJoystick({0.0f, 1.0f});
    float widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Legs swinging opposite ways add up in this difference. The 0.6 asked for below is
        // reached when each leg is about 17.5 degrees off, since the sine of that is 0.3.
        widest = std::max(widest, std::abs(Hanging(*pose, FigurePart::LeftLeg).z - Hanging(*pose, FigurePart::RightLeg).z));
        // The upper body is on the idle layer: its breathing moves the arm a little, never a swing.
        EXPECT_LT(glm::length(Hanging(*pose, FigurePart::RightArm) - arm), 0.1f);
    }
    Input::SetJoystick({0.0f, 0.0f});
    EXPECT_GT(widest, 0.6f);
}

TEST_F(CharacterFigure, DeathLaysTheFigureDown) {
    BuildPlayer();
    FigurePose* pose = Worn(*player->GetComponent<SkinManager>());
    ASSERT_NE(pose, nullptr);
    auto up = [&] { return (pose->Part(FigurePart::Body)->transform.localRotation * glm::vec3(0, 1, 0)).y; };
    EXPECT_GT(up(), 0.99f);
    manager->CheckHp(1000.0f);
    Seconds(1.5);
    EXPECT_TRUE(manager->isDie);
    // The y of the turned up vector is the cosine of the tilt: above 0.99 is within about 8
    // degrees of upright, below 0.3 is more than 72 degrees over.
    EXPECT_LT(up(), 0.3f);
    // The fall turns the body part alone, so the player's root must keep its identity rotation.
    EXPECT_EQ(player->transform.rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace
