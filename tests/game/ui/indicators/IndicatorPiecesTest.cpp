/*
 * Tests the small helpers around the indicators: the two shadowed texts, the pop of a shown
 * element and the label that turns to the camera. Each test builds its helper on a canvas or scene
 * object of the shared world, lets time pass where the helper needs it and compares the resulting
 * text, colour, order, scale or direction.
 */
#include "game/ui/indicators/IndicatorFixture.h"

#include "engine/ui/Image.h"
#include "engine/visual/Visual.h"
#include "game/ui/indicators/ButtonEffect.h"
#include "game/ui/indicators/LookAtCamera.h"
#include "game/ui/indicators/ShadowText.h"
#include "game/ui/indicators/ShadowText3D.h"

#include <algorithm>
#include <cmath>

using namespace fw;

namespace {

using IndicatorPieces = IndicatorWorld;

TEST_F(IndicatorPieces, ShadowTextCopiesInFrontInTheColourSetBeforeItStarts) {
    for (bool red : {true, false}) {
        auto* shadowed = enemies->canvas->root().AddChild<ShadowText>("CoinCountText");
        shadowed->fontSize = 60.0f;
        shadowed->isRed = red;
        shadowed->SetText("1500");
        ASSERT_NE(shadowed->txt, nullptr);
        EXPECT_EQ(shadowed->txt->parent(), shadowed);
        EXPECT_EQ(shadowed->txt->text, "1500");
        EXPECT_EQ(shadowed->GetText(), "1500");
        EXPECT_EQ(shadowed->txt->color(), red ? glm::vec4(1, 0, 0, 1) : glm::vec4(1.0f));
        // The vertical shift follows the font size: 60 / 15 = 4. It is negative because y grows
        // downwards on the interface.
        EXPECT_EQ(shadowed->txt->rect().min - shadowed->rect().min, glm::vec2(-1.0f, -4.0f))
            << "a unit left and a fifteenth of the font size up";
        shadowed->SetText("12.5");
        EXPECT_EQ(shadowed->txt->text, "12.5");
        EXPECT_EQ(shadowed->children().size(), 1u) << "one copy, however often the text is set";
    }
}

TEST_F(IndicatorPieces, ShadowText3DHasAColouredCopyInFrontOfItsBlackShadow) {
    GameObject* o = scene().CreateObject("Label");
    auto* own = o->AddComponent<WorldText>();
    // This colour must move to the copy while the text that had it turns black, as the checks
    // below show.
    own->color = {1.0f, 0.8f, 0.1f, 1.0f};
    auto* shadowed = o->AddComponent<ShadowText3D>();
    shadowed->Dy = 0.02f;
    harness.Frame();
    shadowed->SetText("+1");
    ASSERT_NE(shadowed->txt, nullptr);
    EXPECT_EQ(own->text, "+1");
    EXPECT_EQ(shadowed->txt->text, "+1");
    EXPECT_EQ(shadowed->txt->color, glm::vec4(1.0f, 0.8f, 0.1f, 1.0f)) << "the copy is the face";
    EXPECT_EQ(own->color, glm::vec4(0, 0, 0, 1)) << "the text itself is the shadow";
    EXPECT_EQ(shadowed->txt->gameObject()->transform.localPosition, glm::vec3(0.0f, 0.04f, 0.02f));
    // Texts draw in the order of their objects; the face must come after its shadow.
    const auto& objects = scene().objects();
    // Finds an object's place in the scene's list by address; two such places can be compared with
    // < to see which object comes first.
    auto at = [&](const GameObject* g) {
        return std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == g; });
    };
    EXPECT_LT(at(o), at(shadowed->txt->gameObject()));
}

TEST_F(IndicatorPieces, ButtonEffectPopsInEveryTimeItsElementIsShown) {
    auto* panel = enemies->canvas->root().AddChild<Image>("panel");
    // A scale other than 1 shows that the effect returns to the element's own size and not to a
    // fixed one.
    panel->localScale = glm::vec3(0.8f);
    GameObject* o = scene().CreateObject("Effects", nullptr, false);
    auto* pop = o->AddComponent<ButtonEffect>();
    pop->element.Reset(panel);
    o->SetActive(true);
    // The second round proves that the pop restarts on a later showing and that the first one left
    // the resting scale intact.
    for (int shown = 0; shown < 2; ++shown) {
        panel->SetActive(false);
        harness.Frame();
        panel->SetActive(true);
        harness.Frame();
        EXPECT_LT(panel->localScale.x, 0.1f);
        harness.RunSeconds(0.35);
        EXPECT_EQ(panel->localScale, glm::vec3(0.8f));
    }
}

TEST_F(IndicatorPieces, LookAtCameraStaysUprightFacingTheCamera) {
    camera->transform.SetPosition({0.0f, 10.0f, -10.0f});
    GameObject* label = scene().CreateObject("Label");
    label->transform.SetPosition({4.0f, 1.0f, 2.0f});
    label->AddComponent<LookAtCamera>();
    harness.PhysicsStep();
    glm::vec3 forward = label->transform.forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    // Camera minus label is (-4, 9, -12); dropping the height gives the expected (-4, 0, -12).
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(-4.0f, 0.0f, -12.0f))), 1.0f, 1e-5f);
}

} // namespace
