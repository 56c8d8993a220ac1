// Renderer cost per frame. Runs without a display: SDL's offscreen driver gives
// a GL context on Mesa's software rasteriser. There the GPU is the CPU too, and
// the driver rasterises a pass when the framebuffer changes, inside the calls
// that submit the next one; so the submission time of a software context is not
// the CPU cost a real GPU would leave. The gather (scenes into instance lists)
// is pure CPU and measured on its own; the frame reports its draw calls.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/Camera.h"
#include "engine/visual/Visual.h"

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
