/*
 * Opens and closes the SDL window with its OpenGL context, and holds the game still while the
 * window lacks focus. Open acquires SDL, the window and the context in that order, and calls Close
 * when a step after SDL's start fails, so Close has to cope with a half-opened window. FocusPause
 * works apart from Window: it turns focus events into a pause by zeroing the global
 * Time::timeScale and putting the old value back later.
 */
#include "engine/render/Window.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/UIDrawList.h"

#include <SDL.h>

namespace fw::render {

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options, std::string& error) {
    // Opening twice is allowed: whatever an earlier Open acquired is released first.
    Close();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Set before the checks below, because Close gives the subsystems back only when this is true.
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    driver_ = driver ? driver : "";
    if (!options.allowOffscreen && (driver_ == "offscreen" || driver_ == "dummy")) {
        error = "no display (SDL found only its '" + driver_ + "' video driver)";
        Close();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // Attributes count for windows created afterwards, so they all come before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x,
                               options.size.y, flags);
    if (!window_) {
        // The message is copied before Close, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent; a
    // refusal leaves vsync_ false.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (options.fullscreen)
        SetFullscreen(true);
    return true;
}

void Window::Close() {
    // Released in the reverse order of Open, and each handle is cleared, so a second call does
    // nothing.
    if (context_)
        SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    sdlStarted_ = false;
}

glm::ivec2 Window::Size() const {
    glm::ivec2 s(0);
    if (window_)
        SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s(0);
    if (window_)
        SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

void Window::SetFullscreen(bool on) {
    if (!window_)
        return;
    // Recorded only when SDL accepts the change, so a refused switch leaves ToggleFullscreen
    // asking for the same mode again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

void Window::Swap() {
    if (window_)
        SDL_GL_SwapWindow(window_);
}

void FocusPause::Lost() {
    // A second loss would store the already zeroed scale in kept_, and Gained would then leave
    // time stopped.
    if (paused_)
        return;
    paused_ = true;
    kept_ = Time::timeScale;
    Time::timeScale = 0.0f;
    Audio::PauseAll();
}

void FocusPause::Gained() {
    if (!paused_)
        return;
    paused_ = false;
    Time::timeScale = kept_;
    Audio::ResumeAll();
}

bool FocusPause::HandleEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT)
        return false;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
        Lost();
        return true;
    }
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
        Gained();
        return true;
    }
    return false;
}

void FocusPause::DrawVeil(UIDrawList& list, const Font& font) const {
    if (!paused_)
        return;
    // Past the reference space on every side, so the letterbox bars darken too.
    list.Rect(UIRect{{-2000.0f, -2000.0f}, {5080.0f, 5920.0f}}, {0.02f, 0.03f, 0.06f, 0.6f});
    const float size = 96.0f;
    glm::vec2 extent = font.Measure("Paused", size);
    // Half the extent comes off to centre the text on (540, 900): 300 by 96 starts at (390, 852).
    list.Text(font, "Paused", glm::vec2(540.0f, 900.0f) - extent * 0.5f, size, {1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace fw::render
