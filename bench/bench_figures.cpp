// The cost of posing figures each frame: enemy figures from the game's
// templates, their Animators cross-fading between running, attacking and
// dying, measured as the frames with and without their poses.
#include "engine/anim/Animator.h"
#include "engine/anim/FigurePose.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyTemplates.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace fw;

struct Crowd {
    std::vector<FigurePose*> poses;
    std::vector<Animator*> animators;
    explicit Crowd(int n) {
        Log::SetQuiet(true);
        Engine::ResetForTests();
        Scene& scene = SceneManager::GetActiveScene();
        for (int i = 0; i < n; ++i) {
            GameObject* o = EnemyTemplate(1 + i % kEnemyKindCount).Instantiate(scene);
            o->SetActive(true);
            o->transform.SetPosition({(i % 15) * 2.0f, 0.0f, (i / 15) * 2.0f});
            poses.push_back(o->GetComponent<FigurePose>());
            animators.push_back(o->GetComponent<Animator>());
        }
        // A mix of states, some of them inside a fade.
        const char* states[] = {Variable::AnimEnemyRun, Variable::AnimEnemyAttack, Variable::AnimEnemyRun,
                                Variable::AnimEnemyDie};
        for (size_t i = 0; i < animators.size(); ++i) animators[i]->CrossFadeInFixedTime(states[i % 4], 10.0f);
        Engine::RunFrames(3);
    }
    ~Crowd() {
        Engine::ResetForTests();
        Log::SetQuiet(false);
    }
};

// Just the posing of n figures: what the frame spends on them.
void BM_PoseFigures(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (FigurePose* p : crowd.poses) p->Apply();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoseFigures)->Arg(150)->Unit(benchmark::kMicrosecond);

// A whole frame of n of those enemies (animators, poses, their other components), to read the posing against.
void BM_FrameWithFigures(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) Engine::Tick(Engine::kHeadlessFrame);
}
BENCHMARK(BM_FrameWithFigures)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
