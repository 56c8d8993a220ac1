#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Canvas;
class GameObject;

// The reference space every element is laid out in: 1080 x 1920 portrait pixels,
// origin at the top left, y growing downwards, the same space the pointer is in.
inline constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max().x && p.y <= max().y; }
};

// An axis-aligned scale and offset: elements neither rotate nor shear, so this is
// all it takes to carry a point from an element's layout space to reference space.
struct UIAffine {
    glm::vec2 offset{0.0f};
    glm::vec2 factor{1.0f};

    glm::vec2 Apply(glm::vec2 p) const { return offset + factor * p; }
    UIRect Apply(const UIRect& r) const {
        glm::vec2 a = Apply(r.min), b = Apply(r.max());
        return {glm::min(a, b), glm::abs(b - a)};
    }
};

// One node of a canvas's retained tree. Elements are owned by their parent and,
// through the root, by a Canvas component, so a tree lives and dies with its scene.
// They are not scene objects, but they are Objects: a Ref<UIElement> turns null
// once the element is freed, which is how tweens and pointer presses outlive it.
class UIElement : public Object {
public:
    explicit UIElement(std::string name = "");
    ~UIElement() override;

    std::string name;

    // Layout in the parent's rect, as fractions of it: (0, 0) is its top left
    // corner, (1, 1) its bottom right. Equal anchors pin the element to a point;
    // apart, they stretch it with the parent. sizeDelta is the size beyond the
    // anchors' span; anchoredPosition moves the pivot away from its anchor point.
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // About the pivot; children scale with it. Only x and y take part in layout.
    glm::vec3 localScale{1.0f};

    // Whether a pointer over this element stops here. Containers and texts let it
    // through by default; images, buttons, scroll views and fields take it.
    bool raycastTarget = false;
    // Descendants outside this element's rect are neither hit nor meant to be drawn.
    bool clipChildren = false;

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent exactly.
    void Stretch();

    bool activeSelf() const { return activeSelf_; }
    void SetActive(bool active) { activeSelf_ = active; }
    // Active itself, every ancestor active, and its canvas's object active and enabled.
    bool activeInHierarchy() const;
    // Active in the hierarchy and placed: a world-following element whose object is
    // gone, inactive or behind the camera is not drawn and takes no pointer.
    bool IsShown() const;

    UIElement* parent() const { return parent_; }
    const std::vector<std::unique_ptr<UIElement>>& children() const { return children_; }
    Canvas* canvas() const;

    template <class T = UIElement> T* AddChild(std::string childName) {
        auto child = std::make_unique<T>(std::move(childName));
        T* raw = child.get();
        Adopt(std::move(child), children_.size());
        return raw;
    }
    // Moves this element under another parent, last among its children. With
    // keepReferenceRect the element stays where it is on screen, as when a button is
    // lifted above a tutorial overlay and later put back.
    void SetParent(UIElement* newParent, bool keepReferenceRect = true);
    int siblingIndex() const;
    // Later siblings are drawn over earlier ones and take the pointer first.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // A child by name, or a path of child names separated by '/'.
    UIElement* Find(std::string_view path) const;
    // This element or any descendant of that name, active or not, in tree order.
    UIElement* FindDeep(std::string_view elementName);
    template <class T> T* FindInChildren() {
        if (auto* t = dynamic_cast<T*>(this))
            return t;
        for (auto& c : children_)
            if (auto* t = c->FindInChildren<T>())
                return t;
        return nullptr;
    }
    template <class T> T* GetInParents() {
        for (UIElement* e = this; e; e = e->parent_)
            if (auto* t = dynamic_cast<T*>(e))
                return t;
        return nullptr;
    }

    // Leaves the tree at once; the memory goes at the end of the UI's frame update, so
    // a click listener may destroy its own button or panel.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // World-space element: its pivot sits at the screen point of the object's
    // position plus worldOffset, moved by anchoredPosition in reference pixels; the
    // parent's rect and scale no longer place it. The point comes from UI's projection.
    void FollowWorld(GameObject* target, glm::vec3 worldOffset = glm::vec3(0.0f));
    void StopFollowing();
    GameObject* followTarget() const;
    bool isFollowing() const { return following_; }
    glm::vec3 followOffset{0.0f};

    // Where an element ends up: its rect in its parent's layout space, the mapping of
    // that space to reference space (every scale above and its own), and whether it
    // is placed at all.
    struct Placement {
        UIRect local;
        UIAffine toReference;
        bool placed = true;

        UIRect reference() const { return toReference.Apply(local); }
    };
    Placement Place() const;
    // The placement of this element given its parent's; walking a tree top-down with
    // it costs one step per element.
    Placement PlaceIn(const Placement& parentPlacement) const;
    // The computed reference-space rect, scales included.
    UIRect rect() const { return Place().reference(); }

private:
    friend class Canvas;

    void Adopt(std::unique_ptr<UIElement> child, size_t index);
    std::unique_ptr<UIElement> Release(UIElement* child);
    void MarkDestroyed();
    Placement RootPlacement() const;

    UIElement* parent_ = nullptr;
    std::vector<std::unique_ptr<UIElement>> children_;
    Canvas* canvas_ = nullptr; // set on a canvas's root only
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool following_ = false;
    Ref<GameObject> followTarget_;
};

} // namespace fw
