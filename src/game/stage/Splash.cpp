#include "game/stage/Splash.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

namespace fw {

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
        if (progressBar) progressBar->SetFillAmount(operation_->progress);
        co_await NextFrame{};
    }
}

} // namespace fw
