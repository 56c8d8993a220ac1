/*
 * Shows a floating label: Init sets the text, restarts the clock and tweens, and the end of the
 * rise deactivates the object. LateUpdate derives colour and size from that clock and the tweened
 * scale, but only once an Init has found both texts and stored their authored looks.
 */
#include "game/economy/Text3DFly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/visual/Visual.h"
#include "engine/tween/Tween.h"
#include "game/stage/GameManager.h"
#include "game/ui/indicators/ShadowText3D.h"

#include <algorithm>
#include <cmath>

namespace fw {

void Text3DFly::Awake() {
    if (!txt) txt = gameObject()->GetComponentInChildren<ShadowText3D>(true);
}

void Text3DFly::Init(const std::string& text) {
    if (txt) txt->SetText(text);
    shownAt_ = Time::time;
    // Read only once, since LateUpdate overwrites these same fields; a second reading on reuse
    // would take a faded colour for the full one.
    if (txt && txt->txt && txt->shadow && !looked_) {
        looked_ = true;
        faceColor_ = txt->txt->color;
        faceSize_ = txt->txt->size;
        shadowColor_ = txt->shadow->color;
        shadowSize_ = txt->shadow->size;
    }
    GameObject* self = gameObject();
    Tweens::Kill(&transform());
    transform().localScale = glm::vec3(0.0f);
    // The negative x mirrors the text back, as it turns its back on the camera to face it.
    Tweens::Scale(transform(), glm::vec3(-1.0f, 1.0f, 1.0f), 0.2f).SetEase(Ease::InOutQuint);
    Tweens::Move(transform(), transform().position() + glm::vec3(0.0f, 1.0f, 0.0f), kRise)
        .SetEase(Ease::InOutSine)
        .OnComplete([self] { self->SetActive(false); });
}

void Text3DFly::FixedUpdate() {
    if (!GameManager::ins || !GameManager::ins->mainCamera) return;
    transform().LookAt(GameManager::ins->mainCamera->transform.position());
}

float Text3DFly::Opacity(double elapsed) {
    constexpr double kFadeFrom = 0.5 * kRise;
    if (elapsed <= kFadeFrom) return 1.0f;
    return 1.0f - static_cast<float>(std::min(1.0, (elapsed - kFadeFrom) / (kRise - kFadeFrom)));
}

void Text3DFly::LateUpdate() {
    if (!looked_ || !txt || !txt->txt || !txt->shadow) return;
    float alpha = Opacity(Time::time - shownAt_);
    float scale = std::min(1.0f, std::abs(transform().localScale.y));
    txt->txt->color = glm::vec4(glm::vec3(faceColor_), faceColor_.a * alpha);
    txt->txt->size = faceSize_ * scale;
    txt->shadow->color = glm::vec4(glm::vec3(shadowColor_), shadowColor_.a * alpha);
    txt->shadow->size = shadowSize_ * scale;
}

} // namespace fw
