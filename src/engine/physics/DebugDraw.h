#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace fw {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
};

// Lines and boxes the renderer may overlay on the scene. Off by default, so
// play pays nothing for it; the physics and navigation systems draw their
// state once a frame while it is on. The list holds the current frame only.
class DebugDraw {
public:
    static void SetEnabled(bool on);
    static bool enabled() { return enabled_; }

    static void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    static void Box(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                    const glm::vec4& color);
    static void Circle(const glm::vec3& center, const glm::vec3& normal, float radius, const glm::vec4& color);

    // What was drawn in the current frame.
    static const std::vector<DebugLine>& Lines();
    static void Clear();

private:
    static void BeginFrameIfNeeded();
    inline static bool enabled_ = false;
    inline static long long frame_ = -1;
    inline static std::vector<DebugLine> lines_;
};

} // namespace fw
