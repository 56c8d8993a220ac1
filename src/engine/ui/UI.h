#pragma once

#include "engine/ui/UIElement.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

class Button;
class InputField;
class Object;

// How the reference space sits in a window: scaled by the same factor on both
// axes to fit, and centred, with bars on the two sides that are left over.
struct ScreenFit {
    float scale = 1.0f;
    glm::vec2 offset{0.0f}; // window pixels of the reference space's top left corner

    glm::vec2 WindowToReference(glm::vec2 windowPixel) const { return (windowPixel - offset) / scale; }
    glm::vec2 ReferenceToWindow(glm::vec2 referencePoint) const { return offset + referencePoint * scale; }
    static ScreenFit For(glm::vec2 windowSize);
};

// The interface service: the pointer's way through every canvas each frame,
// world taps that no element took, the projection of world-space elements and the
// window fit. It knows nothing of the game; the game hands it hooks.
class UI {
public:
    // Hooks the frame update into the engine, after Update; safe to call again.
    // It reads the pointer's edges, so it goes in before whatever clears them.
    static void Install();
    // The frame's pointer handling, glides of scroll views, and the freeing of
    // destroyed elements; Install makes the engine call it.
    static void Update();
    // Drops presses, focus, hooks and the window fit; the engine's reset calls it.
    static void Reset();

    // Window fit, for the renderer and the window's input.
    static void SetWindowSize(glm::vec2 windowPixels);
    static glm::vec2 WindowSize();
    static ScreenFit Fit();
    static glm::vec2 WindowToReference(glm::vec2 windowPixel) { return Fit().WindowToReference(windowPixel); }
    static glm::vec2 ReferenceToWindow(glm::vec2 referencePoint) { return Fit().ReferenceToWindow(referencePoint); }

    // The element a pointer at that reference point goes to: the last drawn one that
    // is shown, is a raycast target and contains the point, outside no clipping
    // ancestor. Null when it would go on to the world.
    static UIElement* HitTest(glm::vec2 referencePoint);
    static bool PointerTaken(glm::vec2 referencePoint) { return HitTest(referencePoint) != nullptr; }
    // Whether the pointer press in progress began on an element.
    static bool PressInProgress();

    // Called with the reference point of each pointer press that no element took
    // (world-space buttons cast their ray from it). With an owner, the handler is
    // dropped once the owner is gone. One handler; setting another replaces it.
    using WorldTap = std::function<void(glm::vec2 referencePoint)>;
    static void SetWorldTapHandler(WorldTap handler, Object* owner = nullptr);

    // A pointer that goes down and comes up on the element at once, as a scripted
    // driver presses a button it found by name. Its press handler is the element or
    // its nearest ancestor that handles presses. False when the element is not shown.
    static bool Press(UIElement& element);

    // World point to reference point for world-space elements; nullopt when the point
    // cannot be seen (behind the camera). The game sets its camera's projection; until
    // then a camera straight above the centre is assumed.
    using Projection = std::function<std::optional<glm::vec2>(const glm::vec3& world)>;
    static void SetProjection(Projection projection);
    // The headless stand-in: looking straight down at `center`, `viewHeight` world units
    // from the top of the screen to the bottom, world +z up the screen and +x to the right.
    static void UseOrthographicFromAbove(glm::vec3 center = glm::vec3(0.0f), float viewHeight = 40.0f);
    static std::optional<glm::vec2> WorldToReference(const glm::vec3& world);

    // The button or field a pointer is holding down right now, while the pointer is
    // still over it: it shows pressed. Null otherwise, and once the press became a drag.
    static UIElement* PressedElement();

    static InputField* FocusedField();
    static void SetFocusedField(InputField* field);
    // Keyboard entry from the window (SDL text input and editing keys) for the
    // focused field; nothing happens when no field has the focus.
    static bool WantsTextInput() { return FocusedField() != nullptr; }
    static void TypeText(const std::string& characters);
    static void Backspace();
    static void Submit();

    // Where Destroy parks an element until the end of the frame update.
    static void KeepUntilFrameEnd(std::unique_ptr<UIElement> element);
};

} // namespace fw
