/*
 * Collects coloured line segments for the current frame in static storage; boxes and circles are
 * broken down into Line calls. The list is emptied lazily, by the first line of a new frame or by
 * a read in a frame that drew nothing, so no reset call is needed.
 */
#include "engine/physics/DebugDraw.h"

#include "engine/core/Time.h"

#include <cmath>

namespace fw {

void DebugDraw::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) Clear();
}

void DebugDraw::BeginFrameIfNeeded() {
    if (frame_ == Time::frameCount) return;
    frame_ = Time::frameCount;
    lines_.clear();
}

void DebugDraw::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    if (!enabled_) return;
    BeginFrameIfNeeded();
    lines_.push_back({from, to, color});
}

void DebugDraw::Box(const glm::vec3& center, const glm::vec3& h, const glm::quat& rotation, const glm::vec4& color) {
    if (!enabled_) return;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 is (+h.x, -h.y, +h.z).
        glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[i] = center + rotation * local;
    }
    // The twelve edges join corners that differ in exactly one axis bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(corner[i], corner[i | bit], color);
}

void DebugDraw::Circle(const glm::vec3& center, const glm::vec3& normal, float radius, const glm::vec4& color) {
    if (!enabled_) return;
    glm::vec3 n = glm::normalize(normal);
    // The cross product with Y vanishes as n nears Y, so a steep normal uses X.
    glm::vec3 a = std::abs(n.y) < 0.9f ? glm::normalize(glm::cross(n, glm::vec3(0, 1, 0)))
                                       : glm::normalize(glm::cross(n, glm::vec3(1, 0, 0)));
    glm::vec3 b = glm::cross(n, a);
    constexpr int kSegments = 16;
    glm::vec3 prev = center + a * radius;
    for (int i = 1; i <= kSegments; ++i) {
        float t = 6.2831853f * static_cast<float>(i) / kSegments;
        glm::vec3 next = center + (a * std::cos(t) + b * std::sin(t)) * radius;
        Line(prev, next, color);
        prev = next;
    }
}

const std::vector<DebugLine>& DebugDraw::Lines() {
    // Without this, a frame that drew nothing would return the lines of an earlier one.
    if (frame_ != Time::frameCount) lines_.clear();
    return lines_;
}

void DebugDraw::Clear() { lines_.clear(); }

} // namespace fw
