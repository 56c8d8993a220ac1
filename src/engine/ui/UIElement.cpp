/*
 * Keeps a tree of interface elements and works out where each one lands in reference space. Place
 * climbs to the root and PlaceIn carries each parent's rect and mapping down to the child; nothing
 * is cached, so a changed layout field shows in the next query. The parent's child list owns the
 * element, and Release followed by Adopt moves it without freeing it. Destroy takes an element out
 * of the tree at once but hands its memory to UI.
 */
#include "engine/ui/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

#include <algorithm>

namespace fw {

UIElement::UIElement(std::string elementName) : name(std::move(elementName)) {}

UIElement::~UIElement() = default;

void UIElement::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

bool UIElement::activeInHierarchy() const {
    if (destroyed_ || !activeSelf_)
        return false;
    if (parent_)
        return parent_->activeInHierarchy();
    // Only a root reaches this line; one without a canvas counts as inactive, and so does
    // everything below it.
    return canvas_ && canvas_->isActiveAndEnabled();
}

bool UIElement::IsShown() const {
    return activeInHierarchy() && Place().placed;
}

Canvas* UIElement::canvas() const {
    const UIElement* e = this;
    while (e->parent_)
        e = e->parent_;
    return e->canvas_;
}

void UIElement::Adopt(std::unique_ptr<UIElement> child, size_t index) {
    child->parent_ = this;
    // Too large an index means the end, which SetAsLastSibling relies on: with three children it
    // passes 3, and after the release only two remain.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

std::unique_ptr<UIElement> UIElement::Release(UIElement* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end())
        return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void UIElement::SetParent(UIElement* newParent, bool keepReferenceRect) {
    // A root cannot be moved, since no parent's list holds it to release from.
    if (!parent_ || !newParent || destroyed_ || newParent->destroyed_)
        return;
    for (const UIElement* e = newParent; e; e = e->parent_)
        if (e == this)
            return; // an element cannot go under itself
    // The old rect must be read before the release, while the old parent's scales still apply.
    Placement before = Place();
    UIRect was = before.reference();
    auto owned = parent_->Release(this);
    newParent->Adopt(std::move(owned), newParent->children_.size());
    if (!keepReferenceRect || !before.placed)
        return;

    // Size first, since it moves the centre when the pivot is off centre; then position.
    Placement after = Place();
    glm::vec2 parentFactor = newParent->Place().toReference.factor;
    glm::vec2 ownFactor = after.toReference.factor;
    UIRect now = after.reference();
    // Rect sizes are in reference pixels and sizeDelta in layout units, so the gap is divided by
    // the element's full scale. At factor 0.5, a rect that was 200 wide and is now 100 needs 100 /
    // 0.5 = 200 more. The absolute value is used because a mirrored rect still has a positive
    // size; a zero factor cannot be undone and is skipped.
    for (int axis = 0; axis < 2; ++axis)
        if (ownFactor[axis] != 0.0f)
            sizeDelta[axis] += (was.size[axis] - now.size[axis]) / std::abs(ownFactor[axis]);
    now = rect();
    // anchoredPosition is applied before the element's own scale, so only the parent's factor
    // divides here. Its sign is kept, because a mirrored parent moves the element the other way.
    for (int axis = 0; axis < 2; ++axis)
        if (parentFactor[axis] != 0.0f)
            anchoredPosition[axis] += (was.center()[axis] - now.center()[axis]) / parentFactor[axis];
}

int UIElement::siblingIndex() const {
    if (!parent_)
        return 0;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    return static_cast<int>(it - list.begin());
}

void UIElement::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    UIElement* p = parent_;
    // The index counts positions after the element has been taken out: moving A to 1 in A, B, C
    // gives B, A, C. Negative values become 0.
    auto owned = p->Release(this);
    p->Adopt(std::move(owned), static_cast<size_t>(std::max(0, index)));
}

void UIElement::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void UIElement::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

UIElement* UIElement::Find(std::string_view path) const {
    const UIElement* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const UIElement* next = nullptr;
        // The first child of that name is taken for good, so a later sibling with the same name is
        // not searched if the rest of the path fails. An empty path finds nothing.
        for (auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<UIElement*>(at);
}

UIElement* UIElement::FindDeep(std::string_view elementName) {
    if (name == elementName)
        return this;
    for (auto& c : children_)
        if (auto* found = c->FindDeep(elementName))
            return found;
    return nullptr;
}

void UIElement::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : children_)
        c->MarkDestroyed();
}

void UIElement::Destroy() {
    if (destroyed_ || !parent_)
        return;
    // The whole subtree is marked, so a holder of any descendant sees it as destroyed while the
    // memory still exists.
    MarkDestroyed();
    UI::KeepUntilFrameEnd(parent_->Release(this));
}

void UIElement::FollowWorld(GameObject* target, glm::vec3 worldOffset) {
    // Kept apart from the target reference: when the object is freed the element goes on following
    // and becomes unplaced, and does not drop back to its anchors.
    following_ = true;
    followTarget_.Reset(target);
    followOffset = worldOffset;
}

void UIElement::StopFollowing() {
    following_ = false;
    followTarget_.Reset();
}

GameObject* UIElement::followTarget() const {
    return followTarget_.Get();
}

UIElement::Placement UIElement::RootPlacement() const {
    Placement p;
    // The root always fills the reference space; its anchors, position and size fields are not
    // read. With a centred pivot and scale 0.5 the offset is (270, 480), which keeps the middle
    // where it was.
    p.local = {glm::vec2(0.0f), kReferenceSize};
    glm::vec2 pivotPoint = p.local.min + pivot * p.local.size;
    glm::vec2 s(localScale);
    p.toReference = {pivotPoint * (1.0f - s), s};
    return p;
}

UIElement::Placement UIElement::Place() const {
    if (!parent_)
        return RootPlacement();
    return PlaceIn(parent_->Place());
}

UIElement::Placement UIElement::PlaceIn(const Placement& parentPlacement) const {
    Placement p;
    UIAffine parentMap = parentPlacement.toReference;
    p.placed = parentPlacement.placed;
    glm::vec2 pivotPoint;
    if (following_) {
        parentMap = UIAffine{};
        GameObject* target = followTarget_.Get();
        std::optional<glm::vec2> screen;
        if (target && target->activeInHierarchy())
            screen = UI::WorldToReference(target->transform.position() + followOffset);
        // An unplaced parent makes its children unplaced too, even one that follows an object of
        // its own.
        p.placed = p.placed && screen.has_value();
        pivotPoint = screen.value_or(glm::vec2(0.0f)) + anchoredPosition;
        p.local = {pivotPoint - pivot * sizeDelta, sizeDelta};
    } else {
        const UIRect& outer = parentPlacement.local;
        // In a parent 400 wide, anchors 0.25 and 0.75 span 100 to 300. With sizeDelta 20, a
        // centred pivot and position 10, the size is 220 and the pivot sits at 210, so the rect
        // runs from 100 to 320.
        glm::vec2 aMin = outer.min + anchorMin * outer.size;
        glm::vec2 aMax = outer.min + anchorMax * outer.size;
        glm::vec2 size = (aMax - aMin) + sizeDelta;
        pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
        p.local = {pivotPoint - pivot * size, size};
    }
    // Scaling about the pivot: the pivot keeps its place, everything else moves towards it.
    glm::vec2 s(localScale);
    // The local rect stays unscaled for the children to lay out in; scale lives only in the
    // mapping. A point x goes to x * s + pivot * (1 - s), and then through the parent's map.
    p.toReference.factor = parentMap.factor * s;
    p.toReference.offset = parentMap.offset + parentMap.factor * pivotPoint * (1.0f - s);
    return p;
}

} // namespace fw
