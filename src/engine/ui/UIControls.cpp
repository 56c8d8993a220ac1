/*
 * Turns key and gamepad actions into presses of real buttons. One shared State holds weak
 * references to the panels, the field primaries, the menu button and the focus. Each action works
 * out afresh which shown panel is drawn last; that panel limits what can be pressed and where the
 * focus may go, and only without one do the field primaries and the menu button count. Every press
 * goes through Pressable, so a hidden, disabled or covered button is refused at the moment of the
 * press.
 */
#include "engine/ui/UIControls.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fw {
namespace {

struct Panel {
    Ref<UIElement> panel;
    Ref<Button> primary;
    Ref<Button> close;
};

struct State {
    std::vector<Panel> panels;
    std::vector<Ref<Button>> fieldPrimaries;
    Ref<Button> menu;
    Ref<Button> focus;
};

State& S() {
    static State s;
    return s;
}

// Shown, interactable, and what a tap on its middle would reach: a key never presses a
// button that an overlay (a tutorial's dimming, a panel) keeps from the finger.
bool Pressable(const Button* b) {
    if (!b || !b->interactable || !b->IsShown())
        return false;
    // The hit may land on a label or icon inside the button, so the walk climbs to the nearest
    // Button. Another button nested over the middle is found first and makes the outer one
    // unpressable.
    for (UIElement* e = UI::HitTest(b->rect().center()); e; e = e->parent())
        if (auto* handler = dynamic_cast<Button*>(e))
            return handler == b;
    return false;
}

bool Press(Button* b) {
    if (!Pressable(b))
        return false;
    UI::Press(*b);
    return true;
}

// Where an element stands in the draw order: its canvas's place, then the sibling
// indices down from the root. A greater key is drawn later, over a smaller one.
std::vector<int> DrawKey(const UIElement& e) {
    // Indices are gathered from the element upwards and reversed at the end. The first child of
    // the root's third child, on the second canvas, collects 0, 2, 1 and yields {1, 2, 0}. A
    // parent's key is a prefix of its child's, so the child compares greater, as it is drawn over
    // its parent.
    std::vector<int> key;
    for (const UIElement* at = &e; at->parent(); at = at->parent())
        key.push_back(at->siblingIndex());
    auto canvases = Canvas::All();
    Canvas* own = e.canvas();
    auto it = std::find(canvases.begin(), canvases.end(), own);
    key.push_back(static_cast<int>(it - canvases.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

bool Inside(const UIElement* e, const UIElement* scope) {
    for (; e; e = e->parent())
        if (e == scope)
            return true;
    return false;
}

void CollectButtons(UIElement& e, std::vector<Button*>& out) {
    // An inactive element cuts off its whole subtree. Parents come before children, so the front
    // of the list is the first pressable button in tree order.
    if (!e.activeSelf())
        return;
    if (auto* b = dynamic_cast<Button*>(&e); b && Pressable(b))
        out.push_back(b);
    for (auto& child : e.children())
        CollectButtons(*child, out);
}

std::vector<Button*> ButtonsInScope() {
    std::vector<Button*> out;
    // An open panel with no pressable button gives an empty list, not the buttons behind it.
    if (UIElement* panel = UIControls::TopmostPanel()) {
        CollectButtons(*panel, out);
        return out;
    }
    for (Canvas* canvas : Canvas::All())
        if (canvas->isActiveAndEnabled())
            CollectButtons(canvas->root(), out);
    return out;
}

} // namespace

void UIControls::RegisterPanel(UIElement* panel, Button* primary, Button* close) {
    if (!panel)
        return;
    Panel p;
    p.panel.Reset(panel);
    p.primary.Reset(primary);
    p.close.Reset(close);
    auto& panels = S().panels;
    // Entries whose panel has been freed are dropped here, so registrations from earlier trees do
    // not pile up.
    std::erase_if(panels, [](const Panel& q) { return !q.panel; });
    panels.push_back(std::move(p));
}

void UIControls::AddFieldPrimary(Button* button) {
    if (!button)
        return;
    auto& list = S().fieldPrimaries;
    std::erase_if(list, [](const Ref<Button>& b) { return !b; });
    list.emplace_back(button);
}

void UIControls::SetMenuButton(Button* button) {
    S().menu.Reset(button);
}

namespace {

// The result points into the panels vector, so it holds only until the next RegisterPanel or
// Reset. On equal keys the earlier entry stays, so a panel registered twice answers with its first
// buttons.
const Panel* Topmost() {
    const Panel* best = nullptr;
    std::vector<int> bestKey;
    for (const Panel& p : S().panels) {
        UIElement* e = p.panel.Get();
        if (!e || !e->IsShown())
            continue;
        std::vector<int> key = DrawKey(*e);
        if (!best || key > bestKey) {
            best = &p;
            bestKey = std::move(key);
        }
    }
    return best;
}

} // namespace

UIElement* UIControls::TopmostPanel() {
    const Panel* p = Topmost();
    return p ? p->panel.Get() : nullptr;
}

Button* UIControls::PrimaryButton() {
    if (const Panel* p = Topmost()) {
        Button* b = p->primary.Get();
        // A panel whose primary cannot be pressed yields null; the field primaries behind it are
        // not tried.
        return Pressable(b) ? b : nullptr;
    }
    for (const Ref<Button>& b : S().fieldPrimaries)
        if (Pressable(b.Get()))
            return b.Get();
    return nullptr;
}

bool UIControls::PressPrimary() {
    return Press(PrimaryButton());
}

bool UIControls::Back() {
    // An open panel that cannot be closed still keeps the menu button from being pressed.
    if (Topmost())
        return ClosePanel();
    return Press(S().menu.Get());
}

bool UIControls::ClosePanel() {
    const Panel* p = Topmost();
    // The close button is fetched before the press and p is not used after it, so the button's
    // listener may register panels and move the vector.
    return p && Press(p->close.Get());
}

bool UIControls::OpenMenu() {
    if (Topmost())
        return false;
    return Press(S().menu.Get());
}

Button* UIControls::Focused() {
    // The stored focus is not cleared when a panel hides it from scope, so it comes back once that
    // panel closes.
    Button* b = S().focus.Get();
    if (!b || !b->IsShown())
        return nullptr;
    UIElement* panel = TopmostPanel();
    if (panel && !Inside(b, panel))
        return nullptr;
    return b;
}

void UIControls::MoveFocus(glm::vec2 direction) {
    std::vector<Button*> buttons = ButtonsInScope();
    if (buttons.empty())
        return;
    Button* from = Focused();
    // The first move only places the focus; the direction is ignored.
    if (!from) {
        Button* primary = PrimaryButton();
        bool primaryInScope = primary && std::find(buttons.begin(), buttons.end(), primary) != buttons.end();
        S().focus.Reset(primaryInScope ? primary : buttons.front());
        return;
    }
    float len = glm::length(direction);
    if (len <= 0.0f)
        return;
    glm::vec2 dir = direction / len;
    glm::vec2 at = from->rect().center();
    Button* best = nullptr;
    float bestScore = 0.0f;
    for (Button* b : buttons) {
        if (b == from)
            continue;
        glm::vec2 d = b->rect().center() - at;
        float along = glm::dot(d, dir);
        // Buttons behind, level with the current one, or less than about a pixel ahead are no
        // candidates.
        if (along <= 1.0f)
            continue;
        // Straight ahead wins over nearer but off to one side.
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Moving right, a button at offset (100, 80) scores 100 + 160 = 260 and loses to one at
        // (200, 0), which scores 200.
        float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best)
        S().focus.Reset(best);
}

bool UIControls::PressFocused() {
    // A focused button that cannot be pressed returns false here, without falling back to the
    // primary.
    if (Button* b = Focused())
        return Press(b);
    return PressPrimary();
}

void UIControls::ClearFocus() {
    S().focus.Reset();
}

void UIControls::Reset() {
    S() = State{};
}

} // namespace fw
