#include "game/economy/Text3DFly.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/stage/GameManager.h"
#include "game/ui/indicators/ShadowText3D.h"

namespace fw {

void Text3DFly::Awake() {
    if (!txt) txt = gameObject()->GetComponentInChildren<ShadowText3D>(true);
}

void Text3DFly::Init(const std::string& text) {
    if (txt) txt->SetText(text);
    GameObject* self = gameObject();
    Tweens::Kill(&transform());
    transform().localScale = glm::vec3(0.0f);
    // The negative x mirrors the text back, as it turns its back on the camera to face it.
    Tweens::Scale(transform(), glm::vec3(-1.0f, 1.0f, 1.0f), 0.2f).SetEase(Ease::InOutQuint);
    Tweens::Move(transform(), transform().position() + glm::vec3(0.0f, 1.0f, 0.0f), 0.5f)
        .SetEase(Ease::InOutSine)
        .OnComplete([self] { self->SetActive(false); });
}

void Text3DFly::FixedUpdate() {
    if (!GameManager::ins || !GameManager::ins->mainCamera) return;
    transform().LookAt(GameManager::ins->mainCamera->transform.position());
}

} // namespace fw
