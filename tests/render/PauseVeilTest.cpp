/*
 * Feeds hand-made SDL focus events to a pause object and checks what follows from them: the global
 * time scale and the veil added to a UI draw list. Frames are rendered in the suite's shared
 * window and judged by their pixels, once before the loss, once while paused and once after focus
 * returns.
 */
#include "RenderFixture.h"

#include "engine/core/Time.h"
#include "engine/render/UIDrawList.h"

#include <SDL.h>

namespace {

SDL_Event Focus(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class PauseVeil : public RenderTest {
protected:
    std::vector<uint8_t> Frame(const fw::render::FocusPause& pause) {
        fw::render::UIDrawList list;
        pause.DrawVeil(list, renderer().font());
        // The world has to be rendered before the list, since the veil darkens what is already in
        // the frame, and the pixels are read only once both are in.
        renderer().RenderScene(window().DrawableSize());
        renderer().RenderUI(list, window().DrawableSize());
        return renderer().ReadPixels(window().DrawableSize());
    }
    // Near-white pixels round the middle of the window, where the word stands.
    size_t WhiteInMiddle(const std::vector<uint8_t>& px) const {
        size_t n = 0;
        for (int y = 400; y < 500; ++y)
            for (int x = 120; x < 420; ++x)
                if (Near(Pixel(px, {x, y}), {255, 255, 255}, 30))
                    ++n;
        return n;
    }
};

TEST_F(PauseVeil, AFocusLossVeilsTheGameWithPausedAndFocusBackClearsIt) {
    fw::render::FocusPause pause;
    std::vector<uint8_t> before = Frame(pause);
    ASSERT_TRUE(Near(Pixel(before, {20, 20}), Sky()));
    ASSERT_EQ(WhiteInMiddle(before), 0u);

    EXPECT_TRUE(pause.HandleEvent(Focus(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_EQ(fw::Time::timeScale, 0.0f);
    std::vector<uint8_t> veiled = Frame(pause);
    glm::ivec3 corner = Pixel(veiled, {20, 20}), sky = Sky();
    // Each channel has to drop by more than 40, so a veil that only shifted the hue would not
    // pass.
    EXPECT_TRUE(corner.x < sky.x - 40 && corner.y < sky.y - 40 && corner.z < sky.z - 40)
        << "the game is darkened: " << corner.x << "," << corner.y << "," << corner.z;
    EXPECT_GT(WhiteInMiddle(veiled), 300u) << "the word is written in the middle";
    EXPECT_FALSE(pause.HandleEvent(Focus(SDL_WINDOWEVENT_FOCUS_LOST))) << "a second loss changes nothing";

    EXPECT_TRUE(pause.HandleEvent(Focus(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    std::vector<uint8_t> back = Frame(pause);
    EXPECT_TRUE(Near(Pixel(back, {20, 20}), Sky()));
    EXPECT_EQ(WhiteInMiddle(back), 0u);
}

} // namespace
