/*
 * Keeps a registry of the live canvases and walks a canvas's element tree, parents before
 * children, handing each shown element's rect and clip to a visitor. The constructor and
 * destructor keep the registry in step with the objects, while All sorts a copy and leaves the
 * registry in creation order.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <optional>

namespace fw {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

uint64_t nextSequence = 0;

void Visit(UIElement& e, const UIElement::Placement& placement, std::optional<UIRect> clip,
           const Canvas::Visitor& visit, const Canvas::Visitor* after) {
    if (!e.activeSelf() || !placement.placed)
        return;
    UIRect r = placement.reference();
    // Kept because clip is narrowed for the children below, while after must receive the clip this
    // element was visited with.
    const std::optional<UIRect> outer = clip;
    visit(e, r, clip ? &*clip : nullptr);
    if (e.clipChildren) {
        if (clip) {
            // Raising hi to at least lo gives disjoint rects a zero size instead of a negative
            // one: a clip spanning x 0 to 100 and a rect from 150 to 200 give lo 150, hi 150,
            // width 0.
            glm::vec2 lo = glm::max(clip->min, r.min), hi = glm::max(lo, glm::min(clip->max(), r.max()));
            clip = UIRect{lo, hi - lo};
        } else {
            clip = r;
        }
    }
    // By index: a visitor may add elements, never remove them (Destroy only detaches
    // at the end of the UI's frame update).
    for (size_t i = 0; i < e.children().size(); ++i) {
        UIElement& child = *e.children()[i];
        Visit(child, child.PlaceIn(placement), clip, visit, after);
    }
    if (after)
        (*after)(e, r, outer ? &*outer : nullptr);
}

} // namespace

Canvas::Canvas() : root_(std::make_unique<UIElement>()), sequence_(nextSequence++) {
    root_->canvas_ = this;
    root_->Stretch();
    Registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
    root_->MarkDestroyed();
}

void Canvas::Awake() {
    if (root_->name.empty())
        root_->name = gameObject()->name;
}

void Canvas::ForEachShown(const Visitor& visit, const Visitor* after) {
    if (!isActiveAndEnabled())
        return;
    Visit(*root_, root_->Place(), std::nullopt, visit, after);
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->sequence_ < b->sequence_;
    });
    return out;
}

} // namespace fw
