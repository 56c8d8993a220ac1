#include "app/WindowApp.h"

#include "app/BusyStage.h"
#include "app/Cli.h"
#include "app/Harness.h"

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/DeviceInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDraw.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "engine/view/WorldLook.h"
#include "game/GameSetup.h"
#include "game/scenes/BootScene.h"
#include "game/services/AdsController.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <time.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// In the browser the page runs the frames after this function has handed control
// back to it, so the state the frames use is kept in statics there.
#ifdef __EMSCRIPTEN__
#define FW_LOOP_STATE static
#else
#define FW_LOOP_STATE
#endif

namespace fw::app {
namespace {

struct Options {
    std::optional<std::string> save, assets, screenshot;
    double after = 0.0;
    int benchFrames = 0;
    std::optional<uint64_t> seed;
    bool stats = false;
    render::WindowOptions window;
};

// The progress bar's world icons ("theme1" to "theme4", one past the last world): each world
// in the sky of its look, the one beyond in grey.
void RegisterWorldIcons() {
    const auto& looks = WorldLook::All();
    for (int w = 1; w <= 4; ++w) {
        glm::vec4 tint{0.6f, 0.6f, 0.65f, 1.0f};
        if (w - 1 < static_cast<int>(looks.size()))
            tint = glm::vec4(looks[w - 1].sky, 1.0f);
        render::RegisterSprite("theme" + std::to_string(w), {render::UIQuadKind::Disc, tint});
    }
}

bool ParseSize(const std::string& s, glm::ivec2& size) {
    auto x = s.find('x');
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    auto r1 = std::from_chars(s.data(), s.data() + x, w);
    auto r2 = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    if (r1.ec != std::errc() || r1.ptr != s.data() + x || r2.ec != std::errc() || r2.ptr != s.data() + s.size())
        return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384)
        return false;
    size = {w, h};
    return true;
}

enum class Parsed { Ok, Bad, NotOurs };

// Options the headless CLI does not know, or missing values, are left to it: it prints the usage.
Parsed Parse(std::vector<std::string> args, Options& o, std::string& problem) {
    if (!args.empty() && args[0] == "play")
        args.erase(args.begin());
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--fullscreen") {
            o.window.fullscreen = true;
            continue;
        }
        if (a == "--stats") {
            o.stats = true;
            continue;
        }
        if (i + 1 >= args.size())
            return Parsed::NotOurs;
        const std::string& v = args[++i];
        if (a == "--save") {
            o.save = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--window") {
            if (!ParseSize(v, o.window.size)) {
                problem = "--window wants WIDTHxHEIGHT between 64 and 16384, such as 540x960, not '" + v + "'";
                return Parsed::Bad;
            }
        } else if (a == "--bench-frames") {
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.benchFrames);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.benchFrames < 1 || o.benchFrames > 1000000) {
                problem = "--bench-frames wants a number of frames from 1 to 1000000, not '" + v + "'";
                return Parsed::Bad;
            }
        } else if (a == "--seed") {
            o.seed = ParsePlaySeed(v);
            if (!o.seed) {
                problem = "--seed wants a whole number of 0 or more, not '" + v + "'";
                return Parsed::Bad;
            }
        } else if (a == "--after") {
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.after);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.after < 0.0) {
                problem = "--after wants a number of seconds, not '" + v + "'";
                return Parsed::Bad;
            }
        } else {
            return Parsed::NotOurs;
        }
    }
    return Parsed::Ok;
}

// CPU time of the calling thread alone: a driver that rasterises in its own
// threads (a software GL) or waits for the GPU adds nothing to it.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// What the --stats line shows and the frame benchmark reads back.
struct FrameStats {
    double frameMs = 0.0; // the whole tick: update and drawing, without waiting for the swap
    double drawMs = 0.0;  // the drawing alone: gathering the scenes and the UI and submitting them
    double uiMs = 0.0;    // gathering the canvases into the UI draw list
    double drawCpuMs = 0.0; // the drawing's CPU time on this thread

    void Draw(render::UIDrawList& ui, const render::Renderer& renderer) const {
        size_t objects = 0, shown = 0;
        SceneManager::ForEachScene([&](Scene& scene) {
            for (const auto& object : scene.objects()) {
                ++objects;
                shown += object->activeInHierarchy();
            }
        });
        char line[160];
        std::snprintf(line, sizeof line, "cpu %.2f ms  draw %.2f ms  calls %d  objects %zu (%zu active)", frameMs,
                      drawMs, renderer.stats().drawCalls, objects, shown);
        UIRect band{{0.0f, 1860.0f}, {1080.0f, 60.0f}};
        ui.Rect(band, {0.0f, 0.0f, 0.0f, 0.55f});
        ui.Text(renderer.font(), line, {16.0f, 1868.0f}, 40.0f, {1.0f, 1.0f, 0.6f, 1.0f});
    }
};

// Frames of the busy stage at the fixed frame length, each timed from the start
// of its update to the end of its submitted drawing; the swap, where a driver
// waits for the GPU, is left out.
int RunBenchFrames(const Options& o, Harness& harness, BusyStage& busy, const render::Renderer& renderer,
                   FrameStats& stats, const std::function<void()>& pollEvents,
                   const std::function<void()>& afterLast, render::Window& window, const bool& quit,
                   std::ostream& out, std::ostream& err) {
    std::string error;
    // The seconds that fill the stage are not measured, so they are not drawn either.
    auto drawing = std::move(Engine::renderHook);
    Engine::renderHook = nullptr;
    bool started = busy.Start(harness, BusyStage::kEnemies, error);
    Engine::renderHook = std::move(drawing);
    if (!started) {
        err << "fortwave: " << error << "\n";
        return 1;
    }
    std::vector<double> frame, draw, gather, submit, frameCpu, drawCpu, calls;
    frame.reserve(static_cast<size_t>(o.benchFrames));
    draw.reserve(frame.capacity());
    calls.reserve(frame.capacity());
    size_t instances = 0;
    for (int i = 0; i < o.benchFrames && !quit; ++i) {
        pollEvents();
        busy.TopUp(BusyStage::kShots);
        Uint64 begin = SDL_GetPerformanceCounter();
        double cpuBegin = ThreadCpuMs();
        harness.Frame();
        frameCpu.push_back(ThreadCpuMs() - cpuBegin);
        drawCpu.push_back(stats.drawCpuMs);
        stats.frameMs = Seconds(SDL_GetPerformanceCounter() - begin) * 1000.0;
        frame.push_back(stats.frameMs);
        draw.push_back(stats.drawMs);
        gather.push_back(renderer.stats().gatherMs + stats.uiMs);
        submit.push_back(renderer.stats().submitMs);
        calls.push_back(renderer.stats().drawCalls);
        instances = std::max(instances, renderer.stats().meshInstances);
        if (i + 1 == o.benchFrames)
            afterLast();
        window.Swap();
    }
    char text[1024];
    std::snprintf(text, sizeof text,
                  "fortwave: %zu frames of a busy stage (%d enemies, %d shots in flight, up to %zu mesh instances)\n"
                  "  frame CPU, update and drawing: mean %.2f ms, 99th percentile %.2f ms\n"
                  "  drawing CPU, gather and submit: mean %.2f ms, 99th percentile %.2f ms\n"
                  "  wall clock, frame:             mean %.2f ms, 99th percentile %.2f ms\n"
                  "  wall clock, drawing:           mean %.2f ms, 99th percentile %.2f ms\n"
                  "  of which gathering scenes, UI: mean %.2f ms, 99th percentile %.2f ms\n"
                  "  of which submitting the draws: mean %.2f ms, 99th percentile %.2f ms (wall clock)\n"
                  "  draw calls: mean %.1f, most %.0f\n",
                  frame.size(), busy.EnemiesAlive(), BusyStage::kShots, instances, MeanOf(frameCpu),
                  Percentile99Of(frameCpu), MeanOf(drawCpu), Percentile99Of(drawCpu), MeanOf(frame),
                  Percentile99Of(frame), MeanOf(draw), Percentile99Of(draw), MeanOf(gather), Percentile99Of(gather), MeanOf(submit),
                  Percentile99Of(submit), MeanOf(calls),
                  calls.empty() ? 0.0 : *std::max_element(calls.begin(), calls.end()));
    out << text;
    return 0;
}

} // namespace

bool WantsWindow(const std::vector<std::string>& args) {
    if (args.empty())
        return true;
    if (args[0] == "play")
        return true;
    return args[0].rfind("--", 0) == 0 && args[0] != "--help";
}

std::optional<int> RunWindowed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                               std::string& whyNot) {
    FW_LOOP_STATE Options o;
    FW_LOOP_STATE std::string problem;
    switch (Parse(args, o, problem)) {
    case Parsed::Ok:
        break;
    case Parsed::Bad:
        err << "fortwave: " << problem << "\n";
        return 2;
    case Parsed::NotOurs:
        whyNot.clear();
        return std::nullopt;
    }
    // Nobody looks at a screenshot run, so it may draw off screen.
    o.window.allowOffscreen = o.screenshot.has_value();
    FW_LOOP_STATE render::Window window;
    if (!window.Open(o.window, whyNot))
        return std::nullopt;
    FW_LOOP_STATE render::Renderer renderer;
    if (!renderer.Init(whyNot))
        return std::nullopt;
    // Loading the game takes a moment; meanwhile the window shows the splash's colour, not an empty sky.
    renderer.Clear(window.DrawableSize(), kSplashBackground);
    window.Swap();

    if (o.assets)
        AssetStore::SetRoot(*o.assets);
    InstallGame();
    RegisterWorldIcons();
    // A benchmark plays on a throwaway save with a fixed seed and frame length,
    // so two runs measure the same frames; it must never touch the player's save.
    FW_LOOP_STATE std::unique_ptr<Harness> harness;
    FW_LOOP_STATE BusyStage busy;
    if (o.benchFrames > 0) {
        harness = std::make_unique<Harness>();
    } else {
        // Nobody listens to a screenshot run either.
        if (!o.screenshot)
            Audio::UseSpeakers();
        std::string stop;
        if (!PlayerPrefs::Open(ResolveSavePath(o.save), stop)) {
            if (!stop.empty()) {
                err << "fortwave: " << stop << "\n";
                return 1;
            }
            err << "fortwave: playing on a throwaway save\n";
        }
        SeedPlay(o.seed);
    }

    UI::SetWindowSize(glm::vec2(window.Size()));
    UI::SetProjection([](const glm::vec3& world) -> std::optional<glm::vec2> {
        const Camera* camera = Camera::main();
        if (!camera)
            return std::nullopt;
        auto p = camera->WorldToWindow(world, UI::WindowSize());
        if (!p)
            return std::nullopt;
        return UI::WindowToReference(*p);
    });

    FW_LOOP_STATE render::DeviceInput input;
    FW_LOOP_STATE render::UIDrawList ui;
    FW_LOOP_STATE render::FocusPause pause;
    FW_LOOP_STATE FrameStats frameStats;
    FW_LOOP_STATE bool quit = false;
    FW_LOOP_STATE int status = 0;
    FW_LOOP_STATE double shotClock = 0.0;

    FW_LOOP_STATE auto writeShot = [&](glm::ivec2 fb) {
        if (render::WritePng(*o.screenshot, fb, renderer.ReadPixels(fb), problem)) {
            out << "fortwave: wrote " << *o.screenshot << " (" << fb.x << "x" << fb.y << ", "
                << renderer.stats().drawCalls << " draw calls)\n";
        } else {
            err << "fortwave: " << problem << "\n";
            status = 1;
        }
    };

    Engine::renderHook = [&] {
        Uint64 begin = SDL_GetPerformanceCounter();
        double cpuBegin = ThreadCpuMs();
        glm::ivec2 fb = window.DrawableSize();
        renderer.RenderScene(fb);
        ui.Clear();
        Uint64 uiBegin = SDL_GetPerformanceCounter();
        render::DrawCanvases(ui, renderer.font());
        input.DrawJoystick(ui);
        input.DrawFocus(ui);
        frameStats.uiMs = Seconds(SDL_GetPerformanceCounter() - uiBegin) * 1000.0;
        // In the background the game stands still under a veil, so coming back
        // to it shows at once why nothing moves.
        pause.DrawVeil(ui, renderer.font());
        if (o.stats)
            frameStats.Draw(ui, renderer);
        renderer.RenderUI(ui, fb);
        frameStats.drawMs = Seconds(SDL_GetPerformanceCounter() - begin) * 1000.0;
        frameStats.drawCpuMs = ThreadCpuMs() - cpuBegin;
        if (!o.screenshot || harness)
            return;
        // Paused time still counts, so a screenshot run always ends.
        shotClock += Time::timeScale > 0.0f ? Time::deltaTime : Time::unscaledDeltaTime;
        if (shotClock + 1e-9 < o.after)
            return;
        writeShot(fb);
        quit = true;
    };

    FW_LOOP_STATE auto pollEvents = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
                window.ToggleFullscreen();
            if (e.type == SDL_WINDOWEVENT) {
#ifdef __EMSCRIPTEN__
                // A hidden page (another tab, the phone's home screen) counts as a lost focus.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                if (e.window.event == SDL_WINDOWEVENT_SHOWN)
                    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
#endif
                // A video on screen holds with the game, so none is earned in the background.
                // The benchmark plays on whatever the window's focus does.
                if (!harness && pause.HandleEvent(e) && AdsController::instance)
                    AdsController::instance->OnApplicationPause(pause.paused());
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UI::SetWindowSize(glm::vec2(window.Size()));
            }
            // Typing goes to the focused field; the joystick keys do not steer meanwhile.
            if (e.type == SDL_TEXTINPUT)
                UI::TypeText(e.text.text);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE)
                UI::Backspace();
            input.HandleEvent(e, window.Size());
        }
        // The system's text entry (and a phone's on-screen keyboard) is up only while a field has the focus.
        if (UI::WantsTextInput() != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (UI::WantsTextInput())
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
    };

    if (harness) {
        auto afterLast = [&] {
            if (o.screenshot)
                writeShot(window.DrawableSize());
        };
        status = RunBenchFrames(o, *harness, busy, renderer, frameStats, pollEvents, afterLast, window, quit, out, err);
    } else {
        for (const char* name : {"Boot", "GamePlay"})
            if (SceneManager::IsRegistered(name)) {
                SceneManager::LoadScene(name);
                break;
            }
        FW_LOOP_STATE Uint64 last = SDL_GetPerformanceCounter();
        FW_LOOP_STATE auto frame = [&] {
            pollEvents();
            if (quit)
                return;
            input.PollKeyboard();
            input.Apply();

            Uint64 now = SDL_GetPerformanceCounter();
            double realDelta = Seconds(now - last);
            last = now;
            Engine::Tick(realDelta);
            frameStats.frameMs = Seconds(SDL_GetPerformanceCounter() - now) * 1000.0;
            window.Swap();
        };
#ifdef __EMSCRIPTEN__
        // The browser paces the frames to the display; this call does not return.
        emscripten_set_main_loop([] { frame(); }, 0, 1);
#endif
        const double frameBudget = 1.0 / 60.0;
        while (!quit) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            frame();
            if (quit)
                break;

            // Vsync paces the loop where the driver offers it; otherwise sleep off the rest of the frame.
            double spent = Seconds(SDL_GetPerformanceCounter() - frameStart);
            if (spent < frameBudget)
                SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
        }
    }

    Engine::renderHook = nullptr;
    input.CloseDevices();
    // The scenes go now, while the object table they unregister from still exists;
    // left to the static destructors at exit, they would outlive it.
    harness.reset();
    Engine::ResetForTests();
    PlayerPrefs::Close();
    // Before the window closes SDL.
    Audio::UseDevice(nullptr);
    return status;
}

} // namespace fw::app

#ifdef __EMSCRIPTEN__
// The page (and the browser test through it) asks whether a stage is under way:
// the enemies in the field, the same count the busy-stage benchmark reports.
extern "C" EMSCRIPTEN_KEEPALIVE int fw_web_enemies_alive() {
    return fw::BusyStage::EnemiesAlive();
}
// The game's own clock, which stands still while the page is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE double fw_web_game_time() {
    return fw::Time::time;
}
#endif
