/*
 * Checks which element gets the pointer and what a press then does: click a button, focus a field
 * or go through to the world. Hit testing goes from the canvas with the highest sort order down
 * and, within a canvas, from the last drawn element back, skipping what is hidden, clipped or no
 * target. A click needs the press and the release on the same button, while a world tap is sent at
 * the press. The fixture records clicks by name and world taps by position, and the tests compare
 * those records.
 */
#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <functional>
#include <vector>

using namespace fw;

namespace {

// Two overlapping buttons in a panel, a label over the second, a second canvas
// made first but sorted above, and a clipping viewport with a button half outside.
class UIPointerTest : public UITest {
protected:
    // On screen the popup covers 0 to 200 on both axes, the first button 100 to 500, the second
    // 300 to 700 and the panel 100 to 900. The clipped button runs from x 400 to 600, but its
    // viewport ends at 500. The test points are chosen from these overlaps.
    void SetUp() override {
        UITest::SetUp();
        clicks.clear();
        worldTaps.clear();
        Canvas& top = MakeCanvas("Top", 5);
        popup = Add<Button>(top.root(), "popup", {0, 0}, {200, 200});
        Canvas& hud = MakeCanvas("HUD");
        hudObject = hud.gameObject();
        panel = Add<Image>(hud.root(), "panel", {100, 100}, {800, 800});
        first = Add<Button>(*panel, "first", {0, 0}, {400, 400});
        second = Add<Button>(*panel, "second", {200, 200}, {400, 400});
        label = Add<Text>(*second, "label", {0, 0}, {400, 400});
        viewport = Add<Image>(hud.root(), "viewport", {100, 1200}, {400, 400});
        viewport->clipChildren = true;
        clipped = Add<Button>(*viewport, "clipped", {300, 0}, {200, 100});
        // The button is captured by value, since the loop variable is gone by the time a click
        // arrives.
        for (Button* b : {popup, first, second, clipped})
            b->onClick.AddListener([this, b] { clicks.push_back(b->name); });
        UI::SetWorldTapHandler([this](glm::vec2 p) { worldTaps.push_back(p); });
    }

    // Gives a miss a name of its own, so that a table can expect it like any element.
    std::string HitName(glm::vec2 p) {
        UIElement* hit = UI::HitTest(p);
        return hit ? hit->name : "world";
    }

public:
    // Public because the table's lambdas reach these through a UIPointerTest reference, and C++
    // does not let a derived test class use protected members that way.
    Button *popup, *first, *second, *clipped;
    Image *panel, *viewport;
    Text* label;
    GameObject* hudObject;
    std::vector<std::string> clicks;
    std::vector<glm::vec2> worldTaps;
};

TEST_F(UIPointerTest, ThePointerGoesToTheTopmostShownTarget) {
    struct Case {
        const char* what;
        // Changes the scene before the hit test; null leaves it as set up.
        std::function<void(UIPointerTest&)> change;
        glm::vec2 point;
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling over earlier", nullptr, {350, 350}, "second"},
        {"a label lets the pointer through to its button", nullptr, {550, 550}, "second"},
        {"the higher canvas wins though made first", nullptr, {150, 150}, "popup"},
        {"the first button outside the popup", nullptr, {250, 250}, "first"},
        {"the panel behind its buttons", nullptr, {800, 800}, "panel"},
        {"nothing there", nullptr, {1000, 50}, "world"},
        {"an inactive button lets the one below have it",
         [](UIPointerTest& t) { t.second->SetActive(false); },
         {350, 350},
         "first"},
        {"an inactive parent hides its children",
         [](UIPointerTest& t) { t.panel->SetActive(false); },
         {350, 350},
         "world"},
        {"a sibling moved to the back goes under",
         [](UIPointerTest& t) { t.second->SetAsFirstSibling(); },
         {350, 350},
         "first"},
        {"a label made a target takes it",
         [](UIPointerTest& t) { t.label->raycastTarget = true; },
         {550, 550},
         "label"},
        {"an inactive canvas object takes nothing",
         [](UIPointerTest& t) { t.hudObject->SetActive(false); },
         {350, 350},
         "world"},
        {"a disabled canvas takes nothing",
         [](UIPointerTest& t) { t.hudObject->GetComponent<Canvas>()->SetEnabled(false); },
         {350, 350},
         "world"},
        {"inside the viewport", nullptr, {450, 1250}, "clipped"},
        {"clipped away outside the viewport", nullptr, {550, 1250}, "world"},
        {"a button that is not interactable still takes the pointer",
         [](UIPointerTest& t) { t.second->interactable = false; },
         {350, 350},
         "second"},
    };
    for (const Case& c : cases) {
        if (c.change)
            c.change(*this);
        EXPECT_EQ(HitName(c.point), c.expected) << c.what;
        // Whatever is hit takes the pointer from the world, including a plain panel or a button
        // that is not interactable.
        EXPECT_EQ(UI::PointerTaken(c.point), std::string(c.expected) != "world") << c.what;
        // A change such as hiding the panel would carry over into the next case, so the whole
        // scene is built anew.
        TearDown();
        SetUp();
    }
}

TEST_F(UIPointerTest, WorldTapsGoOnOnlyWhenNoElementTookThePointer) {
    Tap({350, 350});
    Tap({550, 550}); // the label is no target; its button takes it
    // The button stays a pointer target, so the third tap gives neither a click nor a world tap.
    second->interactable = false;
    Tap({350, 350});
    EXPECT_TRUE(worldTaps.empty());
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "second"})) << "the greyed-out button does nothing";

    Tap({1000, 50});
    Tap({550, 1250});
    ASSERT_EQ(worldTaps.size(), 2u);
    EXPECT_EQ(worldTaps[0], glm::vec2(1000, 50));
    EXPECT_EQ(worldTaps[1], glm::vec2(550, 1250)) << "clipped-away content is not there";

    // A world tap begins with the press; it does not wait for the release.
    Down({1000, 60});
    EXPECT_EQ(worldTaps.size(), 3u);
    Up({1000, 60});
    EXPECT_EQ(worldTaps.size(), 3u);

    GameObject* owner = scene().CreateObject("popUps");
    // This replaces the fixture's handler and ties the new one to an object. A count that stays at
    // 3 after the last tap shows that the new handler is gone and that the old one did not come
    // back.
    UI::SetWorldTapHandler([this](glm::vec2 p) { worldTaps.push_back(p); }, owner);
    scene().Destroy(owner);
    Frame();
    Tap({1000, 50});
    EXPECT_EQ(worldTaps.size(), 3u) << "the handler went with its owner";
}

TEST_F(UIPointerTest, APressIsDownAndUpOnTheSameButton) {
    Down({350, 350});
    EXPECT_TRUE(UI::PressInProgress());
    EXPECT_TRUE(clicks.empty()) << "nothing happens until the pointer comes up";
    Up({350, 350});
    EXPECT_EQ(clicks, std::vector<std::string>{"second"});

    Down({350, 350});
    // (350, 350) is on the second button and (250, 250) only on the first, so each of the two
    // presses starts and ends on different buttons, once in either direction.
    Move({250, 250});
    Up({250, 250});
    Down({250, 250});
    Up({350, 350});
    EXPECT_EQ(clicks, std::vector<std::string>{"second"}) << "down on one button and up on another presses neither";

    // Down and up inside one frame.
    Input::SetPointer({150, 150}, true);
    // By the time the frame runs, the pointer is already up. The click arrives only if the input
    // keeps both edges and not just the latest state.
    Input::SetPointer({150, 150}, false);
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "popup"}));

    Down({350, 350});
    second->SetActive(false);
    // With the second button hidden, the release falls on the first, which must not be clicked
    // either, as the press did not start there.
    Up({350, 350});
    EXPECT_EQ(clicks.size(), 2u) << "a button hidden while held is not pressed";
}

TEST_F(UIPointerTest, ListenersCanAllBeRemovedAndAddedAgain) {
    int wired = 0, other = 0;
    second->onClick.RemoveAllListeners();
    second->onClick.AddListener([&] { ++wired; });
    // The returned id is the handle for removing this one listener; the other stays and hears the
    // second press.
    int otherId = second->onClick.AddListener([&] { ++other; });
    EXPECT_TRUE(UI::Press(*second));
    second->onClick.RemoveListener(otherId);
    EXPECT_TRUE(UI::Press(*second));
    EXPECT_EQ(wired, 2);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(clicks.empty()) << "the listener from the set-up went with RemoveAllListeners";

    // Rewiring from inside a click changes the next click, not this one.
    int rewired = 0;
    second->onClick.AddListener([&] {
        // This removes the running listener itself, and the lambda goes on using its captures
        // afterwards, so the press in progress must not depend on the list being changed.
        second->onClick.RemoveAllListeners();
        second->onClick.AddListener([&] { ++rewired; });
    });
    UI::Press(*second);
    EXPECT_EQ(wired, 3);
    EXPECT_EQ(rewired, 0);
    // Only the listener added during the previous press is left, so wired stays at 3 while rewired
    // rises to 1.
    UI::Press(*second);
    EXPECT_EQ(wired, 3);
    EXPECT_EQ(rewired, 1);

    second->interactable = false;
    UI::Press(*second);
    EXPECT_EQ(rewired, 1);
    second->SetActive(false);
    // Press returns false for a button that is not active, which lets a caller tell that nothing
    // could be pressed.
    EXPECT_FALSE(UI::Press(*second));
}

TEST_F(UIPointerTest, AButtonMayDestroyItsOwnPanelWhenPressed) {
    // These references turn false once their element is freed, whereas the fixture's raw pointers
    // would dangle.
    Ref<UIElement> panelRef(panel), secondRef(second);
    // The panel is the parent of the button being pressed. Freeing it at once would destroy the
    // button, and this very lambda, in the middle of the click.
    second->onClick.AddListener([this] { panel->Destroy(); });
    Tap({350, 350});
    EXPECT_FALSE(secondRef) << "freed at the end of the frame update";
    EXPECT_FALSE(panelRef);
    EXPECT_EQ(clicks, std::vector<std::string>{"second"});
    EXPECT_EQ(HitName({350, 350}), "world");
}

TEST_F(UIPointerTest, AFieldIsFocusedByAPressAndEndsItsEditOnAPressElsewhere) {
    // Sorted above the other canvases, so nothing covers the field. Its text component fills it
    // but lets the pointer through, as labels do.
    Canvas& form = MakeCanvas("Form", 10);
    auto* field = Add<InputField>(form.root(), "inputSelect", {600, 1500}, {300, 80});
    auto* shown = Add<Text>(*field, "shown", {0, 0}, {300, 80});
    field->SetTextComponent(shown);
    field->characterLimit = 4;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    field->Type("1");
    EXPECT_EQ(field->text(), "") << "typing goes only to the focused field";
    Tap({700, 1540});
    ASSERT_TRUE(field->isFocused());
    field->Type("1");
    field->Type("\xC3\xA9"); // one two-byte character
    field->Backspace();
    // One place is taken, so three of the four characters fit. The limit counts characters and not
    // bytes, and Backspace has just removed both bytes of the accented letter.
    field->Type("2345");
    EXPECT_EQ(field->text(), "1234") << "cut to the limit";
    EXPECT_EQ(shown->text, "1234");
    // There is one entry for each call that changed the text, not for each character. The typing
    // before the focus left no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "1\xC3\xA9", "1", "1234"}));

    Tap({1000, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"1234"});
    // The field has already lost its focus, so another press elsewhere has no edit to end.
    Tap({1000, 50});
    EXPECT_EQ(ends.size(), 1u) << "an edit ends once";
}

} // namespace
