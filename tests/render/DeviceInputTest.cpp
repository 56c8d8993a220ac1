/*
 * Drives DeviceInput with raw pointer, key, stick and pad input and checks what comes out in the
 * static Input state, in UIControls and in the draw lists. Presses and releases reach Input at
 * once, while the movement axes are worked out from the stored drag, keys and stick when Apply
 * runs, so the tests call Apply before they read an axis. Where sources compete, a drag beats the
 * keys and the keys beat the stick. The two FocusPause tests cover what happens to game time and
 * audio while the window is in the background.
 */
#include "engine/render/DeviceInput.h"
#include "engine/audio/Audio.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/UIDrawList.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIControls.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace fw;
using render::DeviceInput;

// Engine and Input keep static state, so both are reset before and after each test; otherwise a
// pointer left down or an object left in the scene would leak into the next one. The DeviceInput
// itself is a member and so starts new for each test.
class DeviceInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetForTests();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Engine::ResetForTests();
    }
    DeviceInput in;
};

TEST_F(DeviceInputTest, PressInTheLowerPartFloatsTheJoystickThere) {
    // The pointer flags are read without an Apply, because the press goes straight through to
    // Input.
    in.PointerDown({500.0f, 1500.0f});
    EXPECT_TRUE(in.joystickActive());
    EXPECT_EQ(in.joystickOrigin(), glm::vec2(500.0f, 1500.0f));
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerPressedThisFrame());

    // A drag of exactly one radius to the right is full deflection, so the horizontal axis reads 1
    // and the vertical 0.
    in.PointerMove({500.0f + in.joystickRadius, 1500.0f});
    in.Apply();
    EXPECT_NEAR(Input::Horizontal(), 1.0f, 1e-5f);
    EXPECT_NEAR(Input::Vertical(), 0.0f, 1e-5f);

    // Dragging up the screen is forward; further than the radius stays at full deflection.
    in.PointerMove({500.0f, 1500.0f - 3.0f * in.joystickRadius});
    in.Apply();
    EXPECT_NEAR(Input::Vertical(), 1.0f, 1e-5f);
    // The knob is held on the rim: a drag of three radii leaves it one radius above the origin, in
    // line with the finger.
    EXPECT_EQ(in.joystickKnob(), glm::vec2(500.0f, 1500.0f - in.joystickRadius));

    // Letting go must clear the axes as well as the pointer. Without that the character would keep
    // walking after the finger has left the screen.
    in.PointerUp({500.0f, 1000.0f});
    in.Apply();
    EXPECT_FALSE(in.joystickActive());
    EXPECT_EQ(Input::Joystick(), glm::vec2(0.0f));
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
}

TEST_F(DeviceInputTest, PressInTheUpperPartIsOnlyAPointer) {
    // Screen y grows downwards, so 200 is near the top, where a press must leave the axes at zero
    // however far it is then dragged.
    in.PointerDown({500.0f, 200.0f});
    in.PointerMove({800.0f, 200.0f});
    in.Apply();
    EXPECT_FALSE(in.joystickActive());
    EXPECT_EQ(Input::Joystick(), glm::vec2(0.0f));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(800.0f, 200.0f));
}

TEST_F(DeviceInputTest, PressOnAButtonDoesNotFloatTheJoystick) {
    Scene& scene = SceneManager::GetActiveScene();
    auto* canvas = scene.CreateObject("HUD")->AddComponent<Canvas>();
    auto* button = canvas->root().AddChild<Button>("ButtonPlay");
    // With anchors and pivot at zero, anchoredPosition is the button's top left corner. It covers
    // x 300 to 700 and y 1400 to 1600, so the press at (500, 1500) hits it and the one at (900,
    // 1700) misses.
    button->anchorMin = button->anchorMax = button->pivot = glm::vec2(0.0f);
    button->anchoredPosition = {300.0f, 1400.0f};
    button->sizeDelta = {400.0f, 200.0f};
    Engine::Tick(Engine::kHeadlessFrame);

    in.PointerDown({500.0f, 1500.0f});
    EXPECT_FALSE(in.joystickActive());
    EXPECT_TRUE(Input::PointerDown()) << "the button still gets the press";
    in.PointerUp({500.0f, 1500.0f});
    // This press is as low on the screen as the first one but clear of the button, which shows
    // that it was the button and not the height that held the joystick back.
    in.PointerDown({900.0f, 1700.0f});
    EXPECT_TRUE(in.joystickActive());
}

TEST_F(DeviceInputTest, KeysGiveUnitAxesAndTheDragWins) {
    // Two keys at once give (1, 1), whose length is about 1.41. It is scaled back to length 1,
    // about 0.71 on each axis, so that walking diagonally is no faster than walking straight.
    in.SetKeyAxes({1.0f, 1.0f});
    in.Apply();
    EXPECT_NEAR(glm::length(Input::Joystick()), 1.0f, 1e-5f);
    EXPECT_GT(Input::Horizontal(), 0.0f);
    EXPECT_GT(Input::Vertical(), 0.0f);

    // The keys still hold (1, 1) here; a reading of -1 shows that the drag replaces them and is
    // not added to them.
    in.PointerDown({500.0f, 1500.0f});
    in.PointerMove({500.0f - in.joystickRadius, 1500.0f});
    in.Apply();
    EXPECT_NEAR(Input::Horizontal(), -1.0f, 1e-5f);
}

TEST_F(DeviceInputTest, StickHasADeadZoneAndReachesFullDeflection) {
    // The length of (0.1, 0.1) is about 0.14, inside the dead zone, and the result must be exactly
    // zero so that a worn stick does not make the character creep.
    in.SetStick({0.1f, 0.1f});
    in.Apply();
    EXPECT_EQ(Input::Joystick(), glm::vec2(0.0f));
    in.SetStick({0.0f, 1.0f});
    in.Apply();
    EXPECT_NEAR(Input::Vertical(), 1.0f, 1e-5f);
    // The range outside the dead zone is stretched to run from 0 to 1. With an edge at 0.2, a
    // stick at 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, so movement starts smoothly at the edge
    // instead of jumping.
    in.SetStick({0.6f, 0.0f});
    in.Apply();
    EXPECT_NEAR(Input::Horizontal(), 0.5f, 1e-5f) << "rescaled from the dead zone's edge";
    // The stick is still held at 0.6 to the right while the keys point left.
    in.SetKeyAxes({-1.0f, 0.0f});
    in.Apply();
    EXPECT_NEAR(Input::Horizontal(), -1.0f, 1e-5f) << "keys win over the stick";
}

TEST_F(DeviceInputTest, ButtonAPressesAtThePointer) {
    // A move without a press only places the pointer; the pad button then presses at that stored
    // position.
    in.PointerMove({300.0f, 400.0f});
    EXPECT_FALSE(Input::PointerDown());
    in.SetButtonA(true);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(300.0f, 400.0f));
    EXPECT_FALSE(in.joystickActive());
    // Ending the frame puts the press and the release in different frames, so the release is
    // checked as an edge of its own.
    Input::EndFrame();
    in.SetButtonA(false);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
}

TEST_F(DeviceInputTest, JoystickIsDrawnOnlyWhileHeld) {
    render::UIDrawList list;
    in.DrawJoystick(list);
    EXPECT_TRUE(list.empty());
    in.PointerDown({500.0f, 1500.0f});
    in.PointerMove({560.0f, 1500.0f});
    in.DrawJoystick(list);
    // The knob is the last of the three quads, so it lies on top. Its rect holds left and right
    // edges in x and z, and their midpoint is the finger's x as long as the 60 unit drag stays
    // within the radius.
    ASSERT_EQ(list.quads().size(), 3u);
    const auto& knob = list.quads().back();
    EXPECT_FLOAT_EQ((knob.rect.x + knob.rect.z) * 0.5f, 560.0f);
}

TEST_F(DeviceInputTest, LosingFocusStopsTimeAndRegainingItRestoresThePace) {
    render::FocusPause pause;
    Time::timeScale = 0.1f;
    pause.Lost();
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Focus can be reported lost twice in a row. If the second call saved the scale again it would
    // store 0, and Gained would then leave the game frozen.
    pause.Lost();
    double before = Time::time;
    Engine::RunFrames(10);
    EXPECT_EQ(Time::time, before) << "no game time passes in the background";
    pause.Gained();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f) << "a second focus loss must not have saved the paused scale";
    // A Gained with no Lost before it must change nothing.
    pause.Gained();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.1f);
    EXPECT_FALSE(pause.paused());
}

TEST_F(DeviceInputTest, LosingFocusHoldsMusicAndSoundsUntilTheFocusComesBack) {
    Audio::Install();
    // A null device has to select the silent one here, since the reference cast below throws
    // std::bad_cast for a device of another type.
    Audio::UseDevice(nullptr);
    ClipSynth synth(0.5, false);
    synth.Tone(0.0, 0.5, 440.0f, 0.5f, Wave::Sine);
    Audio::AddClip("focus_half_second", synth.Finish());
    auto& device = dynamic_cast<SilentAudioDevice&>(Audio::Device());
    VoiceId music = device.Play("focus_half_second", true, 1.0f);
    VoiceId shot = device.Play("focus_half_second", false, 1.0f);

    render::FocusPause pause;
    pause.Lost();
    EXPECT_TRUE(Audio::allPaused());
    // IsPlaying is false for a held voice too, so it does not tell a paused sound from a finished
    // one; only the check after Gained does.
    EXPECT_FALSE(device.IsPlaying(music));
    EXPECT_FALSE(device.IsPlaying(shot));
    // At 60 frames a second this is two seconds, four times the clip's length. The one-shot
    // survives only if its position stands still during the pause.
    Engine::RunFrames(120);
    pause.Gained();
    EXPECT_FALSE(Audio::allPaused());
    EXPECT_TRUE(device.IsPlaying(music));
    EXPECT_TRUE(device.IsPlaying(shot)) << "two seconds in the background do not use up a half-second sound";
}

namespace {

// The event starts zeroed, so its repeat count is 0 and it reads as a fresh press.
SDL_Event KeyEvent(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event PadEvent(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

} // namespace

// The devices' presses through the window's events: a panel with "Yes" and "No" side by
// side and a close button, over a play button on the field.
TEST_F(DeviceInputTest, KeysAndPadWorkThePanelsThroughTheirButtons) {
    Scene& scene = SceneManager::GetActiveScene();
    auto* canvas = scene.CreateObject("HUD")->AddComponent<Canvas>();
    // Puts an element's top left corner at the given point, with a size of 200 by 100.
    auto place = [](UIElement* e, glm::vec2 at) {
        e->anchorMin = e->anchorMax = e->pivot = glm::vec2(0.0f);
        e->anchoredPosition = at;
        e->sizeDelta = {200.0f, 100.0f};
    };
    auto* play = canvas->root().AddChild<Button>("Play");
    place(play, {440.0f, 1600.0f});
    auto* panel = canvas->root().AddChild<UIElement>("Panel");
    panel->Stretch();
    auto* yes = panel->AddChild<Button>("Yes");
    auto* no = panel->AddChild<Button>("No");
    auto* close = panel->AddChild<Button>("Close");
    place(yes, {200.0f, 900.0f});
    place(no, {680.0f, 900.0f});
    place(close, {860.0f, 200.0f});
    // The panel starts hidden so that the first Enter finds no open panel and goes to the play
    // button.
    panel->SetActive(false);
    int plays = 0, yeses = 0, nos = 0;
    play->onClick.AddListener([&] { ++plays; });
    yes->onClick.AddListener([&] { ++yeses; });
    no->onClick.AddListener([&] { ++nos; });
    close->onClick.AddListener([&] { panel->SetActive(false); });
    UIControls::RegisterPanel(panel, yes, close);
    // Play serves as both the field's primary and the menu button, so Enter and Esc on the open
    // field both count in `plays`.
    UIControls::AddFieldPrimary(play);
    UIControls::SetMenuButton(play);
    Engine::Tick(Engine::kHeadlessFrame);
    const glm::ivec2 window{540, 960};

    in.HandleEvent(KeyEvent(SDLK_RETURN), window);
    EXPECT_EQ(plays, 1) << "Enter presses play with no panel open";
    // SDL marks the events of a key held down with a nonzero repeat; these must not press again.
    SDL_Event held = KeyEvent(SDLK_SPACE);
    held.key.repeat = 1;
    in.HandleEvent(held, window);
    EXPECT_EQ(plays, 1) << "a held key presses once";

    panel->SetActive(true);
    in.HandleEvent(KeyEvent(SDLK_SPACE), window);
    EXPECT_EQ(yeses, 1) << "Space presses the panel's primary, not play beneath it";
    EXPECT_EQ(plays, 1);

    in.HandleEvent(PadEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), window);
    EXPECT_EQ(UIControls::Focused(), yes) << "the first step lands on the primary";
    // Yes and No share a row, at x 200 and 680, so a step to the right goes from one to the other.
    // Close is also to the right but 700 units higher, and is passed over.
    in.HandleEvent(PadEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), window);
    EXPECT_EQ(UIControls::Focused(), no);
    render::UIDrawList ring;
    in.DrawFocus(ring);
    EXPECT_EQ(ring.quads().size(), 4u) << "the focus is drawn";
    // With a focus set, A clicks the focused button itself. If it also pressed at the pointer, one
    // push could work two controls.
    in.HandleEvent(PadEvent(SDL_CONTROLLER_BUTTON_A), window);
    EXPECT_EQ(nos, 1);
    EXPECT_EQ(yeses, 1);
    EXPECT_FALSE(Input::PointerDown()) << "A on a focused button is no pointer press";

    // Over the panel a flick of the stick steps the focus and walks no one.
    in.SetStick({-1.0f, 0.0f});
    in.Apply();
    EXPECT_EQ(UIControls::Focused(), yes);
    EXPECT_EQ(Input::Joystick(), glm::vec2(0.0f));
    // The stick has not gone back to the centre since the last Apply, so this call must not count
    // as a new flick.
    in.Apply();
    EXPECT_EQ(UIControls::Focused(), yes) << "one flick, one step";

    // B works through the close button's own onClick, and it is that listener which hides the
    // panel.
    in.HandleEvent(PadEvent(SDL_CONTROLLER_BUTTON_B), window);
    EXPECT_FALSE(panel->activeSelf()) << "B closes the panel";
    // The stick is still held left from before; once no panel is open the same value feeds the
    // axes again.
    in.Apply();
    EXPECT_LT(Input::Horizontal(), -0.9f) << "with the panel gone the stick walks again";
    in.SetStick({0.0f, 0.0f});

    in.HandleEvent(KeyEvent(SDLK_ESCAPE), window);
    EXPECT_EQ(plays, 2) << "Esc with no panel open presses the menu button";
    in.PointerDown({100.0f, 100.0f});
    EXPECT_EQ(UIControls::Focused(), nullptr) << "a touch drops the pad's focus";
}
