/*
 * Runs pointer input, scroll glides and the deferred freeing of elements once per frame, over one
 * shared State. Update turns pointer edges into BeginPress, MovePress and EndPress: a press
 * remembers its handler and its scroll view, then ends as a click on that handler or as a drag,
 * not both. Hit testing walks canvases and children backwards, so what is drawn last is found
 * first. Focus, the world tap handler, the projection and the window size live in the same State
 * until Reset.
 */
#include "engine/ui/UI.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <vector>

namespace fw {
namespace {

// A press that moves this far (reference pixels) becomes a drag of the scroll view
// under it, and no longer presses the button it began on.
constexpr float kDragThreshold = 10.0f;

struct PointerPress {
    bool active = false;
    glm::vec2 start{0.0f};
    Ref<UIElement> handler;
    Ref<ScrollRect> scroll;
    Ref<ScrollRect> dragging;
};

struct OrthoFromAbove {
    glm::vec3 center{0.0f};
    float viewHeight = 40.0f;
};

struct State {
    PointerPress press;
    glm::vec2 windowSize = kReferenceSize;
    UI::WorldTap worldTap;
    Ref<Object> worldTapOwner;
    // Tells a handler set without an owner from one whose owner has gone, since worldTapOwner is
    // empty in both cases.
    bool worldTapOwned = false;
    UI::Projection projection;
    OrthoFromAbove ortho;
    Ref<InputField> focused;
    std::vector<std::unique_ptr<UIElement>> graveyard;
};

State& S() {
    static State s;
    return s;
}

UIElement* HitIn(UIElement& e, const UIElement::Placement& placement, glm::vec2 p) {
    if (!e.activeSelf() || !placement.placed)
        return nullptr;
    UIRect r = placement.reference();
    bool inside = r.Contains(p);
    if (e.clipChildren && !inside)
        return nullptr;
    // Children are tried before their parent, the reverse of the draw order. A child may be hit
    // outside its parent's rect as long as the parent does not clip.
    for (size_t i = e.children().size(); i-- > 0;) {
        UIElement& child = *e.children()[i];
        if (UIElement* hit = HitIn(child, child.PlaceIn(placement), p))
            return hit;
    }
    return e.raycastTarget && inside ? &e : nullptr;
}

// The element that reacts to a completed press on `hit`: the nearest button or field.
UIElement* PressHandlerOf(UIElement* hit) {
    for (UIElement* e = hit; e; e = e->parent())
        if (dynamic_cast<Button*>(e) || dynamic_cast<InputField*>(e))
            return e;
    return nullptr;
}

void Activate(UIElement& handler) {
    if (auto* button = dynamic_cast<Button*>(&handler))
        button->Click();
    else if (auto* field = dynamic_cast<InputField*>(&handler))
        field->Focus();
}

// A press elsewhere ends the edit of the focused field.
void Unfocus(UIElement* pressedHandler) {
    InputField* focused = S().focused.Get();
    if (focused && focused != pressedHandler)
        focused->Submit();
}

void BeginPress(glm::vec2 p) {
    auto& s = S();
    UIElement* hit = UI::HitTest(p);
    UIElement* handler = PressHandlerOf(hit);
    // Runs even when nothing was hit, so a press on the world also ends an edit.
    Unfocus(handler);
    if (!hit) {
        if (s.worldTapOwned && !s.worldTapOwner)
            s.worldTap = nullptr;
        if (s.worldTap) {
            // Called through a copy, because the handler may replace or clear itself through
            // SetWorldTapHandler while it runs.
            auto tap = s.worldTap;
            tap(p);
        }
        return;
    }
    s.press = PointerPress{};
    s.press.active = true;
    s.press.start = p;
    s.press.handler.Reset(handler);
    s.press.scroll.Reset(hit->GetInParents<ScrollRect>());
}

void MovePress(glm::vec2 p, float dt) {
    auto& press = S().press;
    if (ScrollRect* drag = press.dragging.Get()) {
        drag->Drag(p, dt);
        return;
    }
    ScrollRect* scroll = press.scroll.Get();
    if (!scroll || !scroll->IsShown() || glm::length(p - press.start) <= kDragThreshold)
        return;
    press.dragging.Reset(scroll);
    press.handler.Reset();
    // Starting from the original press point counts the distance already covered: pressed at x 100
    // and now at 112, the first Drag asks for a move of 12, not 0.
    scroll->BeginDrag(press.start);
    scroll->Drag(p, dt);
}

void EndPress(glm::vec2 p) {
    auto& s = S();
    if (!s.press.active)
        return;
    // Copied and cleared before any event fires, so a click or end-of-movement listener finds no
    // press in progress.
    PointerPress press = s.press;
    s.press = PointerPress{};
    if (ScrollRect* drag = press.dragging.Get()) {
        drag->EndDrag();
        return;
    }
    UIElement* handler = press.handler.Get();
    // The release must resolve to the same handler, though not to the same element: pressing one
    // child of a button and releasing on another still clicks it.
    if (handler && PressHandlerOf(UI::HitTest(p)) == handler)
        Activate(*handler);
}

void AdvanceGlides(UIElement& e, float dt) {
    if (!e.activeSelf())
        return;
    if (auto* scroll = dynamic_cast<ScrollRect*>(&e))
        scroll->Advance(dt);
    // By index with the size read afresh, since Advance fires events whose listeners may add
    // elements.
    for (size_t i = 0; i < e.children().size(); ++i)
        AdvanceGlides(*e.children()[i], dt);
}

} // namespace

ScreenFit ScreenFit::For(glm::vec2 windowSize) {
    ScreenFit fit;
    // The default fit has scale 1, which keeps WindowToReference from dividing by zero for an
    // empty window.
    if (windowSize.x <= 0.0f || windowSize.y <= 0.0f)
        return fit;
    // The smaller ratio keeps the whole space visible. A window of the reference height and twice
    // the reference width gives ratios 2 and 1, so scale 1 and a bar half a reference width wide
    // on each side.
    fit.scale = std::min(windowSize.x / kReferenceSize.x, windowSize.y / kReferenceSize.y);
    fit.offset = (windowSize - kReferenceSize * fit.scale) * 0.5f;
    return fit;
}

void UI::Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Engine::Hooks hooks;
    hooks.afterUpdate = [] { Update(); };
    hooks.reset = [] { Reset(); };
    Engine::AddHooks(std::move(hooks));
}

void UI::Update() {
    auto& s = S();
    float dt = Time::unscaledDeltaTime;
    glm::vec2 p = Input::PointerPosition();
    bool pressed = Input::PointerPressedThisFrame(), released = Input::PointerReleasedThisFrame();
    // Both edges in one frame: down now means it came up and went down again.
    if (pressed && released && Input::PointerDown()) {
        // The old press has to end first, because BeginPress overwrites the press state when it
        // hits an element.
        EndPress(p);
        BeginPress(p);
    } else {
        // Press before release, so a tap that starts and finishes within one frame still goes
        // through both steps.
        if (pressed)
            BeginPress(p);
        if (released)
            EndPress(p);
    }
    if (s.press.active && Input::PointerDown())
        MovePress(p, dt);
    // A scroll view hidden mid-drag lets go of it.
    if (ScrollRect* drag = s.press.dragging.Get(); drag && !drag->IsShown()) {
        drag->EndDrag();
        s.press = PointerPress{};
    }
    // Finding the scroll views walks every element of every canvas; most frames none glides.
    if (ScrollRect::AnyGliding())
        for (Canvas* canvas : Canvas::All())
            if (canvas->isActiveAndEnabled())
                AdvanceGlides(canvas->root(), dt);
    // Last, so elements parked during the callbacks above stay allocated while this update may
    // still hold pointers to them.
    s.graveyard.clear();
}

void UI::Reset() {
    auto& s = S();
    s.press = PointerPress{};
    s.windowSize = kReferenceSize;
    s.worldTap = nullptr;
    s.worldTapOwner.Reset();
    s.worldTapOwned = false;
    s.projection = nullptr;
    s.ortho = OrthoFromAbove{};
    s.focused.Reset();
    s.graveyard.clear();
    UIControls::Reset();
}

void UI::SetWindowSize(glm::vec2 windowPixels) {
    S().windowSize = windowPixels;
}

glm::vec2 UI::WindowSize() {
    return S().windowSize;
}

ScreenFit UI::Fit() {
    return ScreenFit::For(S().windowSize);
}

UIElement* UI::HitTest(glm::vec2 referencePoint) {
    auto canvases = Canvas::All();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* canvas = canvases[i];
        if (!canvas->isActiveAndEnabled())
            continue;
        UIElement& root = canvas->root();
        if (UIElement* hit = HitIn(root, root.Place(), referencePoint))
            return hit;
    }
    return nullptr;
}

bool UI::PressInProgress() {
    return S().press.active;
}

void UI::SetWorldTapHandler(WorldTap handler, Object* owner) {
    auto& s = S();
    s.worldTap = std::move(handler);
    s.worldTapOwner.Reset(owner);
    s.worldTapOwned = owner != nullptr;
}

bool UI::Press(UIElement& element) {
    if (!element.IsShown())
        return false;
    UIElement* handler = PressHandlerOf(&element);
    Unfocus(handler);
    if (handler)
        Activate(*handler);
    return true;
}

void UI::SetProjection(Projection projection) {
    S().projection = std::move(projection);
}

void UI::UseOrthographicFromAbove(glm::vec3 center, float viewHeight) {
    auto& s = S();
    s.projection = nullptr;
    // A height of zero or less falls back to 40, because WorldToReference divides by it.
    s.ortho = {center, viewHeight > 0.0f ? viewHeight : 40.0f};
}

std::optional<glm::vec2> UI::WorldToReference(const glm::vec3& world) {
    auto& s = S();
    if (s.projection)
        return s.projection(world);
    // With a view 40 units high, a point 10 units along +z from the centre lands a quarter of the
    // reference height above the middle; z is negated below because reference y grows downwards.
    float pixelsPerUnit = kReferenceSize.y / s.ortho.viewHeight;
    glm::vec3 d = world - s.ortho.center;
    return kReferenceSize * 0.5f + glm::vec2(d.x, -d.z) * pixelsPerUnit;
}

UIElement* UI::PressedElement() {
    auto& press = S().press;
    UIElement* handler = press.handler.Get();
    if (!press.active || !handler || press.dragging || !Input::PointerDown() || !handler->IsShown())
        return nullptr;
    // Tested afresh on each call, so sliding off the handler and back on clears and restores the
    // pressed look within one press.
    return PressHandlerOf(HitTest(Input::PointerPosition())) == handler ? handler : nullptr;
}

void UI::TypeText(const std::string& characters) {
    if (InputField* field = FocusedField())
        field->Type(characters);
}

void UI::Backspace() {
    if (InputField* field = FocusedField())
        field->Backspace();
}

void UI::Submit() {
    if (InputField* field = FocusedField())
        field->Submit();
}

InputField* UI::FocusedField() {
    return S().focused.Get();
}

void UI::SetFocusedField(InputField* field) {
    S().focused.Reset(field);
}

void UI::KeepUntilFrameEnd(std::unique_ptr<UIElement> element) {
    if (element)
        S().graveyard.push_back(std::move(element));
}

} // namespace fw
