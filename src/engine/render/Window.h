#pragma once

#include <glm/glm.hpp>

#include <string>

struct SDL_Window;
union SDL_Event;

namespace fw::render {

class Font;
class UIDrawList;

struct WindowOptions {
    glm::ivec2 size{540, 960}; // portrait, a phone's shape at half its pixels
    bool fullscreen = false;
    bool hidden = false;
    // SDL falls back to a driver that draws off screen when there is no display;
    // that is only wanted when nobody needs to see the window (screenshots, benchmarks).
    bool allowOffscreen = false;
    std::string title = "fortwave";
};

// The SDL window with its GL context. Opening it initialises SDL video; closing
// it (or the destructor) shuts SDL down again.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when there is no display or no GL 3.3 core context.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Window coordinates, which pointer events use, and the framebuffer's pixels,
    // which can be more on a dense screen.
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    // Whether the swap waits for the display; the frame loop caps the rate itself otherwise.
    bool vsync() const { return vsync_; }
    const std::string& videoDriver() const { return driver_; }
    void Swap();
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool sdlStarted_ = false;
    std::string driver_;
};

// A phone game stops when it goes to the background: time stands still until
// the window has the focus again, and then runs at the pace it had before (a
// death fall's slow motion stays slow, an open settings panel stays stopped).
// Music and sounds hold with it and go on from where they were.
class FocusPause {
public:
    void Lost();
    void Gained();
    bool paused() const { return paused_; }
    // A window event: focus lost pauses, focus back resumes. Returns whether that changed the pause.
    bool HandleEvent(const SDL_Event& event);
    // While paused: a veil over the frozen game with "Paused" on it, so coming back to
    // the window shows at once why nothing moves. Nothing otherwise.
    void DrawVeil(UIDrawList& list, const Font& font) const;

private:
    bool paused_ = false;
    float kept_ = 1.0f;
};

} // namespace fw::render
