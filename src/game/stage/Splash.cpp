#include "game/stage/Splash.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"

namespace fw {
namespace {

// Shares of the gap per second: the bar covers most of a jump in about a second.
constexpr float kBarGlideRate = 3.0f;

} // namespace

void Splash::Start() {
    if (!targetScence.empty()) LoadTarget(targetScence);
}

void Splash::LoadTarget(const std::string& scene) {
    if (operation_) return;
    targetScence = scene;
    if (loadBar) loadBar->SetActive(true);
    operation_ = SceneManager::LoadSceneAsync(targetScence);
    StartRoutine(ProgressCor());
}

Routine Splash::ProgressCor() {
    while (!operation_->isDone) {
        // The load's progress goes up in steps and holds short of the end; the bar glides after it.
        if (progressBar)
            progressBar->SetFillAmount(EaseToward(progressBar->fillAmount(), operation_->progress, kBarGlideRate, Time::unscaledDeltaTime));
        co_await NextFrame{};
    }
}

} // namespace fw
