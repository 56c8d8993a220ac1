#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fw {

// What a surface looks like. Shared by every renderer that uses it, so a
// material swap (hit flash, slow, death) is one pointer change.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
};
using MaterialRef = std::shared_ptr<const Material>;
MaterialRef MakeMaterial(std::string name, glm::vec4 color, glm::vec3 emission = glm::vec3(0.0f));

enum class Primitive { Box, Sphere, Cylinder, Capsule, Plane, Wedge };

// A built-in low-poly shape drawn at its object's transform. Headless runs
// keep it as data; the windowed renderer reads it.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(Primitive p, MaterialRef m) : primitive(p), material(std::move(m)) {}
    Primitive primitive = Primitive::Box;
    MaterialRef material;
    glm::vec3 offset{0.0f};
    glm::vec3 size{1.0f};
    // A light edge where the surface turns away from the eye, 0 to 1: what must stay
    // findable among many figures (the character in a crowd) wears it, whatever it is painted.
    float rim = 0.0f;
};

// Billboard particles; play and stop are what game code asks of an effect.
class ParticleEmitter final : public Component {
public:
    glm::vec4 color{1.0f};
    float rate = 20.0f;
    float lifetime = 0.5f;
    float speed = 2.0f;
    float size = 0.2f;
    bool loop = false;
    float duration = 0.5f;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the last Play, for the renderer.
    double playedAt() const { return playedAt_; }

    void OnDisable() override { playing_ = false; }

private:
    bool playing_ = false;
    double playedAt_ = 0.0;
};

// A polyline in world space: beams, aiming lines, bolts.
class LineRenderer final : public Component {
public:
    std::vector<glm::vec3> points;
    glm::vec4 color{1.0f};
    float width = 0.1f;
};

// A text drawn in the world, facing the camera (floating numbers, prices).
class WorldText final : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float size = 0.5f;
};

} // namespace fw
