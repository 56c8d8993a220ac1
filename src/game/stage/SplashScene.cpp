#include "game/stage/SplashScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/data/Config.h"

namespace fw {
namespace {

// Shares of the gap per second: the bar covers most of a jump in about a second.
constexpr float kBarGlideRate = 3.0f;

} // namespace

void SplashScene::Awake() {
    inspect_.Field("SplashScene.count", [this] { return count; });
}

void SplashScene::Start() {
    count = 0.0f;
    loadRoutine_ = StartRoutine(LoadAsyncCor());
    adsRoutine_ = StartRoutine(WaitAdsCor());
    laterRoutine_ = StartRoutine(LoadLaterCor());
}

Routine SplashScene::LoadAsyncCor() {
    operation_ = SceneManager::LoadSceneAsync("GamePlay");
    operation_->allowSceneActivation = false;
    if (LoadingBar) LoadingBar->SetFillAmount(0.0f);
    while (!operation_->isDone) {
        // The load's progress goes up in steps and holds short of the end; the bar glides after it.
        if (LoadingBar)
            LoadingBar->SetFillAmount(EaseToward(LoadingBar->fillAmount(), operation_->progress, kBarGlideRate, Time::unscaledDeltaTime));
        co_await NextFrame{};
    }
}

Routine SplashScene::WaitAdsCor() {
    while (true) {
        if (Config::FIRST_LOAD_ADS_DONE && count >= kMinSeconds) {
            Load();
            co_return;
        }
        count += Time::deltaTime;
        co_await NextFrame{};
    }
}

Routine SplashScene::LoadLaterCor() {
    co_await Wait(kMaxSeconds);
    Load();
}

void SplashScene::Load() {
    if (opened_) return;
    opened_ = true;
    StopRoutine(adsRoutine_);
    StopRoutine(loadRoutine_);
    StopRoutine(laterRoutine_);
    // The background load becomes the scene change, so "GamePlay" is built once.
    if (operation_)
        operation_->allowSceneActivation = true;
    else
        SceneManager::LoadScene("GamePlay");
}

} // namespace fw
