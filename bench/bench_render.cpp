// Renderer cost per frame. Runs without a display: SDL's offscreen driver gives
// a GL context on Mesa's software rasteriser. There the GPU is the CPU too, and
// the driver rasterises a pass when the framebuffer changes, inside the calls
// that submit the next one; so the submission time of a software context is not
// the CPU cost a real GPU would leave. The gather (scenes into instance lists)
// is pure CPU and measured on its own; the frame reports its draw calls.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/Camera.h"
#include "engine/visual/Visual.h"
#include "game/data/ObjectPool.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/player/CharacterAssembly.h"
#include "game/projectile/BulletThunder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace fw;

namespace {

struct Context {
    render::Window window;
    render::Renderer renderer;
    std::string error;
    bool ok = false;
    Context() {
        render::WindowOptions o;
        o.hidden = true;
        o.allowOffscreen = true;
        ok = window.Open(o, error) && renderer.Init(error);
    }
};

Context& Gl() {
    static Context c;
    return c;
}

// A stage's worth of objects: ground and walls, enemies as capsules with two-box
// health bars, and small spheres for shots, spread over eight materials.
void BuildStage(int objects) {
    Engine::ResetForTests();
    Scene& s = SceneManager::GetActiveScene();
    GameObject* cam = s.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform.SetPosition({0.0f, 18.0f, -14.0f});
    cam->transform.LookAt({0.0f, 0.0f, 4.0f});
    std::vector<MaterialRef> mats;
    for (int k = 0; k < 8; ++k)
        mats.push_back(MakeMaterial("M", {0.2f + 0.1f * k, 0.5f, 0.8f - 0.1f * k, 1.0f}));
    s.CreateObject("Ground")->AddComponent<MeshRenderer>(Primitive::Plane, mats[0])->size = {80.0f, 1.0f, 80.0f};
    for (int i = 0; i < objects; ++i) {
        GameObject* o = s.CreateObject("Thing");
        o->transform.SetPosition({(i % 40) * 0.9f - 18.0f, 0.5f, (i / 40) * 0.9f - 6.0f});
        switch (i % 4) {
        case 0:
            o->AddComponent<MeshRenderer>(Primitive::Capsule, mats[static_cast<size_t>(i % 8)])->size = {0.8f, 1.8f,
                                                                                                         0.8f};
            break;
        case 1:
            o->AddComponent<MeshRenderer>(Primitive::Box, mats[static_cast<size_t>(i % 8)])->size = {0.8f, 0.1f, 0.1f};
            break;
        case 2:
            o->AddComponent<MeshRenderer>(Primitive::Sphere, mats[static_cast<size_t>(i % 8)])->size = glm::vec3(0.3f);
            break;
        default:
            o->AddComponent<MeshRenderer>(Primitive::Box, mats[static_cast<size_t>(i % 8)]);
            break;
        }
    }
}

void ReportCounters(benchmark::State& state, const render::RenderStats& s, double gather, double submit) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = static_cast<double>(s.meshInstances);
    state.counters["gather_ms"] = benchmark::Counter(gather, benchmark::Counter::kAvgIterations);
    state.counters["submit_ms"] = benchmark::Counter(submit, benchmark::Counter::kAvgIterations);
}

// Gathering the scenes into instance lists: no GL at all.
void BM_GatherFrame(benchmark::State& state) {
    BuildStage(static_cast<int>(state.range(0)));
    render::Font noText;
    render::FrameData frame;
    for (auto _ : state) {
        render::GatherFrame(frame, noText, glm::vec3(0.0f, 18.0f, -14.0f), 0.0);
        benchmark::DoNotOptimize(frame.opaque[0].data());
    }
    state.counters["instances"] = static_cast<double>(frame.MeshInstanceCount());
    Engine::ResetForTests();
}
BENCHMARK(BM_GatherFrame)->Arg(10)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A busy stage as the game builds it: 150 enemies of every kind and 500 shots of every
// kind in flight with their muzzle flashes, a few pools, blasts and bolts, gathered from
// the game camera. Nothing here may cost more than a small share of a frame.
void BM_GatherBusyStage(benchmark::State& state) {
    Engine::ResetForTests();
    Scene& s = SceneManager::GetActiveScene();
    GameObject* cam = s.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->transform.SetPosition({0.0f, 18.0f, -12.6f});
    cam->transform.LookAt({0.0f, 0.0f, 0.0f});
    auto* pool = s.CreateObject("Pool")->AddComponent<ObjectPool>();
    FillProjectilePools(*pool);
    for (int i = 0; i < 150; ++i) {
        GameObject* e = EnemyTemplate(1 + i % kEnemyKindCount).Instantiate(s);
        e->transform.SetPosition({(i % 15) * 1.5f - 10.0f, 0.0f, (i / 15) * 1.5f});
        e->SetActive(true);
    }
    const size_t kinds = pool->projectileTemplates.size();
    for (int i = 0; i < 500; ++i) {
        GameObject* shot = pool->projectileTemplates[static_cast<size_t>(i) % kinds].Instantiate(s);
        shot->transform.SetPosition({(i % 25) * 0.8f - 10.0f, 1.1f, (i / 25) * 0.8f});
        shot->SetActive(true);
        for (GameObject* child : shot->children())
            if (child->name != "ImpactParticle" && child->name != "AOE")
                child->SetActive(true);
    }
    for (const Template* t : {&pool->boomLavaTemplate, &pool->acidRangeTemplate, &pool->sunAOETemplate,
                              &pool->thunderBulletTemplate, &pool->reaperBulletTemplate})
        for (int i = 0; i < 4; ++i) {
            GameObject* o = t->Instantiate(s);
            o->transform.SetPosition({i * 4.0f - 8.0f, 0.0f, 10.0f});
            o->SetActive(true);
            if (auto* bolt = o->GetComponent<BulletThunder>()) {
                bolt->StartInit();
                bolt->pos2->transform.SetPosition({i * 4.0f - 6.0f, 1.0f, 14.0f});
                bolt->LateUpdate();
            }
        }
    // A tenth of a second in, every emitter is in full flow.
    Time::time += 0.1;
    render::Font noText;
    render::FrameData frame;
    for (auto _ : state) {
        render::GatherFrame(frame, noText, cam->transform.position(), Time::time);
        benchmark::DoNotOptimize(frame.particles.data());
    }
    state.counters["instances"] = static_cast<double>(frame.MeshInstanceCount());
    state.counters["particles"] = static_cast<double>(frame.particles.size());
    state.counters["lines"] = static_cast<double>(frame.lines.size());
    Engine::ResetForTests();
}
BENCHMARK(BM_GatherBusyStage)->Unit(benchmark::kMicrosecond);

// The whole frame, software rasteriser included, at 540 x 960 with the 2048 x 2048 shadow map.
void BM_RenderFrameWithRaster(benchmark::State& state) {
    Context& gl = Gl();
    if (!gl.ok) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    BuildStage(static_cast<int>(state.range(0)));
    glm::ivec2 fb = gl.window.DrawableSize();
    double gather = 0.0, submit = 0.0;
    for (auto _ : state) {
        gl.renderer.RenderScene(fb);
        glFinish();
        gather += gl.renderer.stats().gatherMs;
        submit += gl.renderer.stats().submitMs;
    }
    ReportCounters(state, gl.renderer.stats(), gather, submit);
    Engine::ResetForTests();
}
BENCHMARK(BM_RenderFrameWithRaster)->Arg(10)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
