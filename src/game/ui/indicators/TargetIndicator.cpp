#include "game/ui/indicators/TargetIndicator.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/stage/GameManager.h"
#include "game/ui/indicators/ItemIndicatorsUI.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include <cmath>
#include <optional>

namespace fw {
namespace {

constexpr glm::vec2 kMarkerSize{80.0f, 80.0f};
constexpr glm::vec2 kArrowSize{70.0f, 70.0f};
constexpr glm::vec2 kBossIconSize{60.0f, 60.0f};
constexpr float kArrowTip = 30.0f;
constexpr float kArrowWing = 24.0f;
constexpr float kArrowStep = 20.0f;
// How far the chevron's farthest corner lies from its centre.
constexpr float kArrowReach = 64.0f;
constexpr glm::vec2 kDistanceSize{160.0f, 50.0f};
constexpr glm::vec2 kDistanceBelow{0.0f, 70.0f};

void Shown(UIElement* e, bool shown) {
    if (e) e->SetActive(shown);
}

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

} // namespace

TargetIndicator* TargetIndicator::TakeFor(GameObject* pooled, GameObject* targetObject, GameObject* camera,
                                          Canvas* canvas) {
    if (!pooled || !targetObject) return nullptr;
    auto* indicator = pooled->GetComponent<TargetIndicator>();
    if (!indicator) {
        Log::Error("TargetIndicator: the indicator template has no TargetIndicator");
        return nullptr;
    }
    if (canvas) pooled->SetParent(canvas->gameObject(), false);
    pooled->SetActive(true);
    indicator->Init(targetObject, camera, canvas);
    return indicator;
}

void TargetIndicator::Build(Canvas& canvas) {
    UIElement* root = canvas.root().AddChild<UIElement>("TargetIndicator");
    root->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    root->sizeDelta = kMarkerSize;
    TargetIndicatorImage = root->AddChild<Image>("TargetIndicatorImage");
    TargetIndicatorImage->Stretch();
    TargetIndicatorImage->sprite = sprite;
    TargetIndicatorImage->raycastTarget = false;
    // Only the first enemy's indicator follows it, so a visible marker over the others would
    // be left where they were; the marker is a clear place holder, the arrow the look.
    TargetIndicatorImage->SetAlpha(0.0f);
    OffScreenTargetIndicator = root->AddChild<Image>("OffScreenTargetIndicator");
    OffScreenTargetIndicator->sizeDelta = kArrowSize;
    OffScreenTargetIndicator->sprite = sprite + "Arrow";
    OffScreenTargetIndicator->raycastTarget = false;
    OffScreenTargetIndicator->SetAlpha(0.0f);
    glm::vec4 color = ColorFor(sprite);
    for (int i = 0; i < kArrowPieces; ++i) {
        Image* piece = OffScreenTargetIndicator->AddChild<Image>("ArrowPiece" + std::to_string(i));
        piece->sizeDelta = glm::vec2(i == 0 ? kArrowTip : kArrowWing);
        piece->SetColor(color);
        piece->raycastTarget = false;
        arrowPieces[static_cast<size_t>(i)] = piece;
    }
    PointArrow();
    textDistance = root->AddChild<Text>("textDistance");
    textDistance->sizeDelta = kDistanceSize;
    textDistance->anchoredPosition = kDistanceBelow;
    textDistance->fontSize = 36.0f;
    textDistance->shadow = true;
    iconBoss = root->AddChild<Image>("iconBoss");
    iconBoss->sizeDelta = kBossIconSize;
    iconBoss->anchoredPosition = {0.0f, -70.0f};
    iconBoss->sprite = "iconBoss";
    iconBoss->raycastTarget = false;
    Shown(OffScreenTargetIndicator, false);
    Shown(textDistance, false);
    Shown(iconBoss, false);
    root_.Reset(root);
}

void TargetIndicator::Init(GameObject* targetObject, GameObject* camera, Canvas* canvas) {
    UIElement* root = root_.Get();
    if (canvas && (!root || root->IsDestroyed())) {
        Build(*canvas);
        root = root_.Get();
    } else if (canvas && root && root->canvas() != canvas) {
        root->SetParent(&canvas->root(), false);
    }
    if (root) root->SetActive(isActiveAndEnabled());
    target.Reset(targetObject);
    mainCamera = camera;
    canvasRect = canvas ? canvas->root().rect() : UIRect{glm::vec2(0.0f), kReferenceSize};
    isOutSight = false;
    // A pooled indicator put away mid-cooldown lost the routine that would have re-armed it.
    canShowDis = true;
    StopAllRoutines();
    SetBoss(false);
    UpdateTargetIndicator();
}

void TargetIndicator::SetBoss(bool boss) {
    isBoss = boss;
    Shown(iconBoss, boss);
}

glm::vec2 TargetIndicator::position() const {
    const UIElement* root = root_.Get();
    return root ? root->anchoredPosition : glm::vec2(0.0f);
}

void TargetIndicator::Place(glm::vec2 referencePoint) {
    // The root is pinned to the canvas's top left corner, so its position is the reference point itself.
    if (UIElement* root = root_.Get()) root->anchoredPosition = referencePoint - canvasRect.min;
}

void TargetIndicator::Update() {
    if (isBoss) UpdateTargetIndicator();
}

void TargetIndicator::UpdateTargetIndicator() {
    GameObject* t = target.Get();
    if (!t) return;
    glm::vec3 world = t->transform.position();
    float depth = 1.0f;
    glm::vec3 seen = world;
    if (mainCamera) {
        glm::vec3 forward = mainCamera->transform.forward();
        depth = glm::dot(world - mainCamera->transform.position(), forward);
        // Behind the camera the point is reflected through the camera's plane, which mirrors its
        // screen point through the screen centre: the arrow then points to the side the target is on.
        if (depth < 0.0f) seen = world - 2.0f * depth * forward;
    }
    glm::vec2 centre = canvasRect.center();
    std::optional<glm::vec2> screen = UI::WorldToReference(seen);

    if (depth >= 0.0f && screen && canvasRect.Contains(*screen)) {
        Shown(textDistance, false);
        Shown(OffScreenTargetIndicator, false);
        Place(*screen);
        isOutSight = false;
        return;
    }

    // From here on y points up, as angles about the view axis are reckoned.
    glm::vec2 rel{0.0f};
    if (screen) {
        rel = {screen->x - centre.x, centre.y - screen->y};
    } else if (mainCamera) {
        // Level with the camera there is no screen point; the side it lies on still says where to turn.
        glm::vec3 d = world - mainCamera->transform.position();
        rel = {glm::dot(d, mainCamera->transform.right()), glm::dot(d, mainCamera->transform.up())};
    }
    // Straight behind there is no side to point to; the bottom edge says "behind you".
    if (glm::length(rel) < 1e-4f) rel = {0.0f, -1.0f};
    float halfW = canvasRect.size.x * 0.5f - OutOfSightOffset;
    float halfH = canvasRect.size.y * 0.5f - OutOfSightOffset;
    glm::vec2 edge;
    // halfW / |x| < halfH / |y|, without dividing by a zero coordinate.
    if (halfW * std::abs(rel.y) < halfH * std::abs(rel.x)) {
        edge.x = Sign(rel.x) * halfW;
        edge.y = rel.y * edge.x / rel.x;
    } else {
        edge.y = Sign(rel.y) * halfH;
        edge.x = rel.x * edge.y / rel.y;
    }
    Place(centre + glm::vec2(edge.x, -edge.y));
    isOutSight = true;

    Shown(OffScreenTargetIndicator, true);
    Shown(textDistance, true);
    arrowAngle = glm::degrees(std::atan2(-edge.x, edge.y));
    PointArrow();
    if (canShowDis) ShowDistance();
}

std::array<glm::vec2, TargetIndicator::kArrowPieces> TargetIndicator::ArrowLayout(float degrees) {
    float a = glm::radians(degrees);
    // Reference y grows downwards: pointing up is (0, -1), and an anticlockwise turn goes left.
    glm::vec2 along{-std::sin(a), -std::cos(a)};
    glm::vec2 across{along.y, -along.x};
    // The tip sits at the indicator's point and the wings trail inwards from it.
    constexpr float kTip = 8.0f, kStep = kArrowStep;
    std::array<glm::vec2, kArrowPieces> out{};
    out[0] = along * kTip;
    for (int row = 1; row <= 2; ++row) {
        glm::vec2 back = along * (kTip - kStep * static_cast<float>(row));
        out[static_cast<size_t>(2 * row - 1)] = back + across * (kStep * static_cast<float>(row));
        out[static_cast<size_t>(2 * row)] = back - across * (kStep * static_cast<float>(row));
    }
    return out;
}

glm::vec4 TargetIndicator::ColorFor(const std::string& sprite) {
    if (sprite.find("Bomb") != std::string::npos) return {1.0f, 0.6f, 0.1f, 1.0f};
    if (sprite.find("Health") != std::string::npos) return {0.3f, 0.95f, 0.35f, 1.0f};
    if (sprite.find("Enemy") != std::string::npos) return {1.0f, 0.22f, 0.18f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

void TargetIndicator::PointArrow() {
    std::array<glm::vec2, kArrowPieces> at = ArrowLayout(arrowAngle);
    for (size_t i = 0; i < at.size(); ++i)
        if (Image* piece = arrowPieces[i]) piece->anchoredPosition = at[i];
    // Near a corner the chevron would hang over the edge; it moves in just enough to be whole.
    const UIElement* root = root_.Get();
    if (!root || !OffScreenTargetIndicator) return;
    glm::vec2 point = root->anchoredPosition + canvasRect.min;
    OffScreenTargetIndicator->anchoredPosition = Inside(point, glm::vec2(kArrowReach)) - point;
    // The distance goes under the arrow, or over it at the bottom edge, and in from the sides.
    if (textDistance) {
        glm::vec2 below = point + kDistanceBelow;
        glm::vec2 half = kDistanceSize * 0.5f;
        if (below.y + half.y > canvasRect.max().y) below.y = point.y - kDistanceBelow.y;
        textDistance->anchoredPosition = Inside(below, half) - point;
    }
}

glm::vec2 TargetIndicator::Inside(glm::vec2 point, glm::vec2 margin) const {
    glm::vec2 low = canvasRect.min + margin;
    return glm::clamp(point, low, glm::max(canvasRect.max() - margin, low));
}

void TargetIndicator::ShowDistance() {
    GameObject* player = GameManager::ins ? GameManager::ins->Player : nullptr;
    GameObject* t = target.Get();
    if (!player || !t || !textDistance) return;
    canShowDis = false;
    float metres = glm::distance(t->transform.position(), player->transform.position());
    textDistance->text = FormatNumber(std::round(metres * 10.0f)) + "m";
    StartRoutine(DistanceCooldownCor());
}

Routine TargetIndicator::DistanceCooldownCor() {
    co_await Wait(1.0);
    canShowDis = true;
}

void TargetIndicator::HideOffScreen() {
    Shown(OffScreenTargetIndicator, false);
    Shown(textDistance, false);
}

void TargetIndicator::SetOff() {
    if (TargetIndicatorsUI::ins) TargetIndicatorsUI::ins->Remove(this);
    if (ItemIndicatorsUI::ins) ItemIndicatorsUI::ins->Remove(this);
    target.Reset(nullptr);
    SetBoss(false);
    gameObject()->SetActive(false);
}

void TargetIndicator::OnEnable() {
    if (UIElement* root = root_.Get()) root->SetActive(true);
}

void TargetIndicator::OnDisable() {
    if (UIElement* root = root_.Get()) root->SetActive(false);
}

void TargetIndicator::OnDestroy() {
    if (UIElement* root = root_.Get(); root && !root->IsDestroyed()) root->Destroy();
}

} // namespace fw
