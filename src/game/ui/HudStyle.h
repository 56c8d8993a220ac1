#pragma once

#include <glm/glm.hpp>

#include <array>

namespace fw::hud {

// The interface's one style. It is a header of constants rather than a file read at
// start: the look never changes while the game runs, a phone then has nothing to
// parse or to fail on, and a mistyped field is a compile error instead of a
// fallback nobody sees. Every HUD piece (HudKit.h) takes its look from here.
struct WorldPalette {
    glm::vec4 panel;  // panel plates
    glm::vec4 bar;    // the counters' bars at the top
    glm::vec4 accent; // the side buttons
};

struct Style {
    // Palettes in world order: meadow, sand, snow. The plates stay dark enough for
    // white text on each world's ground.
    std::array<WorldPalette, 3> worlds{{
        {{0.11f, 0.13f, 0.18f, 0.96f}, {0.0f, 0.0f, 0.0f, 0.35f}, {0.2f, 0.45f, 0.85f, 1.0f}},
        {{0.18f, 0.12f, 0.08f, 0.96f}, {0.12f, 0.06f, 0.0f, 0.4f}, {0.85f, 0.45f, 0.15f, 1.0f}},
        {{0.08f, 0.14f, 0.22f, 0.96f}, {0.0f, 0.05f, 0.15f, 0.4f}, {0.25f, 0.55f, 0.9f, 1.0f}},
    }};
    // Corner radii, reference pixels.
    float panelRadius = 28.0f;
    float buttonRadius = 24.0f;
    float barRadius = 50.0f;
    float badgeRadius = 16.0f;
    // The buttons' drop shadow.
    glm::vec2 shadowOffset{0.0f, 10.0f};
    float shadowSoftness = 14.0f;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
    // Text: no label of the HUD is smaller than `smallestText`; labels carry an outline.
    float smallestText = 28.0f;
    float captionText = 34.0f;
    float bodyText = 44.0f;
    float titleText = 56.0f;
    float outline = 2.5f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.55f};
    // Button states: held darkens by the renderer's shade and sinks; a button that
    // cannot be pressed is drawn grey (both in the UI renderer).
    float roundButtonSize = 150.0f; // the side buttons' discs
};

inline constexpr Style kStyle{};

inline const WorldPalette& PaletteFor(int world) {
    return kStyle.worlds[static_cast<size_t>(world < 1 || world > 3 ? 0 : world - 1)];
}

} // namespace fw::hud
