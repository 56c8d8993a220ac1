/*
 * Fills the press and property slots of the scenario hooks with functions that find a UI element
 * by name. Both search through FindByName, so a press and a read of one name reach the same
 * element while the UI is unchanged.
 */
#include "game/testing/UIScenarioHooks.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/testing/ScenarioHooks.h"

namespace fw {
namespace {

// With several elements of one name (a pooled label, a panel kept inactive beside its
// live copy) the one active in the hierarchy is the one a player sees.
UIElement* FindByName(const std::string& name) {
    const Scene* active = &SceneManager::GetActiveScene();
    const Scene* kept = &SceneManager::PersistentScene();
    UIElement* firstFound = nullptr;
    for (Canvas* canvas : Canvas::All()) {
        if (canvas->scene() != active && canvas->scene() != kept)
            continue;
        // Depth-first walk on an explicit stack: a parent is tested before its children, and
        // pushing the children last to first makes them come off in order.
        std::vector<UIElement*> stack{&canvas->root()};
        while (!stack.empty()) {
            UIElement* e = stack.back();
            stack.pop_back();
            if (e->name == name) {
                if (e->activeInHierarchy())
                    return e;
                // An inactive match is only a fallback; the search goes on through the other
                // canvases for an active one.
                if (!firstFound)
                    firstFound = e;
            }
            for (size_t i = e->children().size(); i-- > 0;)
                stack.push_back(e->children()[i].get());
        }
    }
    return firstFound;
}

nlohmann::json TextOf(UIElement& e) {
    // An input field answers with its own text; other elements use a Text found by the child
    // search, and JSON null means there is none.
    if (auto* field = dynamic_cast<InputField*>(&e))
        return field->text();
    if (auto* text = e.FindInChildren<Text>())
        return text->text;
    return nullptr;
}

std::optional<nlohmann::json> Property(const std::string& name, const std::string& property) {
    UIElement* e = FindByName(name);
    if (!e)
        return std::nullopt;
    if (property == "active")
        return e->activeInHierarchy();
    if (property == "text")
        return TextOf(*e);
    if (property == "fill") {
        if (auto* image = dynamic_cast<Image*>(e))
            return image->fillAmount();
        // JSON null tells the caller the element exists but is no image, while nullopt means an
        // unknown element or property.
        return nlohmann::json(nullptr);
    }
    if (property == "scale")
        return e->localScale.x;
    return std::nullopt;
}

bool PressButton(const std::string& name) {
    auto* button = dynamic_cast<Button*>(FindByName(name));
    // The cast gives null for a missing name or an element that is no button, so both return
    // false, as does an inactive button.
    return button && button->activeInHierarchy() && UI::Press(*button);
}

} // namespace

void InstallUIScenarioHooks() {
    auto& hooks = ScenarioHooks::Get();
    hooks.pressButton = PressButton;
    hooks.uiProperty = Property;
}

} // namespace fw
