#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIElement.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace fw {

class Canvas;
class GameObject;
class Image;
class Text;

// One pooled screen-edge indicator. Over its target while the target is on
// screen; otherwise an arrow on the canvas edge pointing the way, with the
// distance to the player in metres.
class TargetIndicator : public Component {
public:
    Ref<GameObject> target;
    Image* TargetIndicatorImage = nullptr;
    Image* OffScreenTargetIndicator = nullptr;
    Text* textDistance = nullptr;
    Image* iconBoss = nullptr;
    bool isBoss = false;
    float OutOfSightOffset = 20.0f;
    bool isOutSight = false;
    bool canShowDis = true;
    GameObject* mainCamera = nullptr;
    UIRect canvasRect;
    // The picture of the marker and the arrow, set by the pool's template.
    std::string sprite = "indicator";
    // The arrow's turn about the view axis, degrees anticlockwise from pointing up.
    float arrowAngle = 0.0f;
    // Interface pictures neither rotate nor carry a sprite here, so the arrow is a chevron
    // of small squares laid out around its centre at `arrowAngle` (its tip first).
    static constexpr int kArrowPieces = 5;
    std::array<Image*, kArrowPieces> arrowPieces{};

    // Where each piece of an arrow turned `degrees` sits, in reference pixels from its centre.
    static std::array<glm::vec2, kArrowPieces> ArrowLayout(float degrees);
    // The colour an indicator of `sprite` draws in: enemies red, bombs orange, health green.
    static glm::vec4 ColorFor(const std::string& sprite);

    // Takes `pooled` (an indicator from a pool) for `target` on `canvas`; null when
    // the pool gave nothing or its template lacks the behaviour.
    static TargetIndicator* TakeFor(GameObject* pooled, GameObject* targetObject, GameObject* camera,
                                    Canvas* canvas);

    void Init(GameObject* targetObject, GameObject* camera, Canvas* canvas);
    void UpdateTargetIndicator();
    // The target died or was picked up: the indicator leaves its list and goes back to its pool.
    void SetOff();
    void SetBoss(bool boss);
    // Hides the arrow and its distance while another indicator is the one pointing.
    void HideOffScreen();
    // The reference point the indicator sits at.
    glm::vec2 position() const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(Canvas& canvas);
    void Place(glm::vec2 referencePoint);
    void PointArrow();
    // `point` moved in just enough to keep `margin` from every canvas edge.
    glm::vec2 Inside(glm::vec2 point, glm::vec2 margin) const;
    void ShowDistance();
    Routine DistanceCooldownCor();

    Ref<UIElement> root_;
};

} // namespace fw
