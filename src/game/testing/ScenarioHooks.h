#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace fw {

// What a scripted driver (scenario runner, bot, test harness) may ask of the
// game beyond plain engine state. Each subsystem fills in its part when it is
// built; an empty slot means that subsystem is not in this build or scene, and
// the driver reports "not available in this scene" instead of guessing.
struct ScenarioHooks {
    // Presses the active UI button of that name; returns false when no such button is active.
    std::function<bool(const std::string& name)> pressButton;
    // A property ("active", "text", "fill", "scale") of a UI element; nullopt when no element has that name.
    std::function<std::optional<nlohmann::json>(const std::string& name, const std::string& property)> uiProperty;
    // Taps the screen point of an object (world-space buttons); false when nothing took the tap.
    std::function<bool(const glm::vec3& worldPoint)> tapWorld;
    // Puts the player character at a world point; false when there is no character.
    std::function<bool(const glm::vec3& worldPoint)> teleportPlayer;
    // Deals every active, spawned enemy its full health through the one damage entry point.
    std::function<void()> killAllEnemies;
    // Analytics events of that name logged since the counter was last reset.
    std::function<int(const std::string& name)> eventCount;
    std::function<void()> resetEventCounts;
    // Creates the kept services the boot scene would have made, for a scene loaded directly.
    std::function<void(const std::string& sceneName)> prepareDirectLoad;

    // Test doubles the services read: "reward", "unavailable" or "closed-early",
    // and the text the network time service answers ("fail" for no answer).
    std::optional<std::string> adsMode;
    std::optional<std::string> timeServerAnswer;

    static ScenarioHooks& Get();
};

} // namespace fw
