#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace fw {

// Headless driver shared by the scenario runner, the bot and the tests: a
// fresh engine, a throwaway save, a seeded random source and an optional fake
// clock, stepped in fixed 1/60 s frames with scripted input.
class Harness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Options {
        uint64_t seed = 1;
        std::optional<std::string> clockIso; // nullopt: the real clock
    };

    explicit Harness(const Options& options);
    Harness() : Harness(Options{}) {}
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Frame();
    void Frames(int n);
    // Scaled game time; with time scale 0 it counts real time, so it always ends.
    void RunSeconds(double seconds);
    // Runs frames until at least one fixed step has passed.
    void PhysicsStep();
    // Loads a scene by name and runs frames until it has started. False for an unknown scene.
    bool Load(const std::string& scene);

    void HoldJoystick(glm::vec2 axes) { joystick_ = axes; }
    void SetAutoKill(bool on) { autoKill_ = on; }
    bool autoKill() const { return autoKill_; }

private:
    glm::vec2 joystick_{0.0f};
    bool autoKill_ = false;
};

} // namespace fw
