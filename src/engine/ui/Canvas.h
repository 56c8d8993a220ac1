#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIElement.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace fw {

// Owns one element tree laid over the whole reference space. The tree is shown
// while the canvas's object is active and the component enabled, and goes with
// the object, so a scene's interface goes with the scene.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    // Canvases draw in rising sort order, equal orders in the order they were made;
    // the last drawn takes the pointer first.
    int sortOrder = 0;

    // The root takes the object's name when the canvas wakes, unless it has one.
    UIElement& root() { return *root_; }
    const UIElement& root() const { return *root_; }
    // An element of that name anywhere in the tree, active or not.
    UIElement* Find(std::string_view name) { return root_->FindDeep(name); }

    void Awake() override;

    // Every element that is shown, in draw order, with its reference-space rect;
    // what a clipping ancestor cuts off is still visited, with the clip rect to apply.
    // `after`, when given, runs once an element's children are done, with the same
    // arguments: what it draws goes over them (a scroll view's bar, a field's caret).
    using Visitor = std::function<void(UIElement& element, const UIRect& rect, const UIRect* clip)>;
    void ForEachShown(const Visitor& visit, const Visitor* after = nullptr);

    // Live canvases in draw order.
    static std::vector<Canvas*> All();

private:
    std::unique_ptr<UIElement> root_;
    uint64_t sequence_;
};

} // namespace fw
