#include "app/WindowApp.h"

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
#include "game/GameSetup.h"

#include <SDL.h>

#include <charconv>

namespace fw::app {
namespace {

struct Options {
    std::optional<std::string> save, assets, screenshot;
    double after = 0.0;
    render::WindowOptions window;
};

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
    Options o;
    std::string problem;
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
    render::Window window;
    if (!window.Open(o.window, whyNot))
        return std::nullopt;
    render::Renderer renderer;
    if (!renderer.Init(whyNot))
        return std::nullopt;

    if (o.assets)
        AssetStore::SetRoot(*o.assets);
    InstallGame();
    // Nobody listens to a screenshot run either.
    if (!o.screenshot)
        Audio::UseSpeakers();
    if (!PlayerPrefs::Open(ResolveSavePath(o.save)))
        err << "fortwave: playing on a throwaway save\n";
    for (const char* name : {"Boot", "GamePlay"})
        if (SceneManager::IsRegistered(name)) {
            SceneManager::LoadScene(name);
            break;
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

    render::DeviceInput input;
    render::UIDrawList ui;
    render::FocusPause pause;
    bool quit = false;
    int status = 0;
    double shotClock = 0.0;

    Engine::renderHook = [&] {
        glm::ivec2 fb = window.DrawableSize();
        renderer.RenderScene(fb);
        ui.Clear();
        render::DrawCanvases(ui, renderer.font());
        input.DrawJoystick(ui);
        renderer.RenderUI(ui, fb);
        if (!o.screenshot)
            return;
        // Paused time still counts, so a screenshot run always ends.
        shotClock += Time::timeScale > 0.0f ? Time::deltaTime : Time::unscaledDeltaTime;
        if (shotClock + 1e-9 < o.after)
            return;
        if (render::WritePng(*o.screenshot, fb, renderer.ReadPixels(fb), problem)) {
            out << "fortwave: wrote " << *o.screenshot << " (" << fb.x << "x" << fb.y << ", "
                << renderer.stats().drawCalls << " draw calls)\n";
        } else {
            err << "fortwave: " << problem << "\n";
            status = 1;
        }
        quit = true;
    };

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double frameBudget = 1.0 / 60.0;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
                window.ToggleFullscreen();
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    pause.Lost();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    pause.Gained();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UI::SetWindowSize(glm::vec2(window.Size()));
            }
            input.HandleEvent(e, window.Size());
        }
        if (quit)
            break;
        input.PollKeyboard();
        input.Apply();

        Uint64 now = SDL_GetPerformanceCounter();
        double realDelta = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        Engine::Tick(realDelta);
        window.Swap();

        // Vsync paces the loop where the driver offers it; otherwise sleep off the rest of the frame.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency);
        if (spent < frameBudget)
            SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
    }

    Engine::renderHook = nullptr;
    input.CloseDevices();
    // The scenes go now, while the object table they unregister from still exists;
    // left to the static destructors at exit, they would outlive it.
    Engine::ResetForTests();
    PlayerPrefs::Close();
    // Before the window closes SDL.
    Audio::UseDevice(nullptr);
    return status;
}

} // namespace fw::app
