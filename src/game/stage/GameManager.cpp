#include "game/stage/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/CameraRig.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Config.h"
#include "game/data/Variable.h"

namespace fw {
namespace {

// Where the kill camera sits relative to the enemy it watches.
constexpr glm::vec3 kCamTargetOffset{0.0f, 4.0f, -5.0f};
constexpr float kKillCameraZoom = 0.45f;

} // namespace

void GameManager::Awake() {
    ins = this;
    inspect_.Field("GameManager.coinCurrent", [this] { return coinCurrent; });
    inspect_.Field("GameManager.gemCurrent", [this] { return gemCurrent; });
}

void GameManager::Start() {
    coinCurrent = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f);
    gemCurrent = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f);
    if (PlayerPrefs::GetInt(Variable::ModePlaying, 1) == 1) {
        auto& seams = GameSeams::Get();
        if (seams.updateCoin)
            seams.updateCoin(coinCurrent);
        if (seams.updateGem)
            seams.updateGem(gemCurrent);
    }
    Config::currLevel = PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1);
}

void GameManager::OnDestroy() {
    inspect_.Clear();
    if (ins == this)
        ins = nullptr;
}

void GameManager::ZoomToTarget(GameObject* target) {
    if (!target)
        return;
    StartRoutine(ZoomToTargetCor(target));
}

Routine GameManager::ZoomToTargetCor(GameObject* target) {
    Ref<GameObject> followed(target);
    GameObject* cam = cmCamTarget;
    if (cam)
        cam->SetActive(true);
    // The view glides in close on the dying boss and back out to the character
    // when the panel takes over; the rig runs in unscaled time, so the slow
    // motion below does not slow the glide.
    Ref<CameraRig> rig(mainCamera ? mainCamera->GetComponent<CameraRig>() : nullptr);
    Ref<GameObject> before(rig ? rig->target() : nullptr);
    if (rig) {
        rig->SetTarget(target, true);
        rig->ZoomTo(kKillCameraZoom, 0.5f);
    }
    // The virtual camera follows its target on its own in the windowed build;
    // here the follow is one placement per frame.
    auto follow = [&] {
        if (cam && followed)
            cam->transform.SetPosition(followed->transform.position() + kCamTargetOffset);
    };
    for (double end = Time::time + 0.8; Time::time < end;) {
        follow();
        co_await NextFrame();
    }
    Time::timeScale = 0.1f;
    for (double end = Time::time + 0.2; Time::time < end;) {
        follow();
        co_await NextFrame();
    }
    // The world-complete panel restores the time scale; without it nothing
    // would, and the game would stay in slow motion.
    if (auto& complete = GameSeams::Get().showCompleteTheme)
        complete();
    else
        Time::timeScale = 1.0f;
    if (cam)
        cam->SetActive(false);
    if (rig) {
        rig->SetTarget(before.Get(), true);
        rig->ZoomTo(1.0f, 0.5f);
    }
}

} // namespace fw
