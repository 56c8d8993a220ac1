#pragma once

#include "engine/render/Font.h"
#include "engine/render/FrameData.h"
#include "engine/render/UIDrawList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Camera;
}

namespace fw::render {

struct RenderStats {
    int drawCalls = 0; // since the last RenderScene began, UI included
    int meshBatches = 0;
    size_t meshInstances = 0;
    size_t particles = 0;
    size_t lineSegments = 0;
    size_t glyphs = 0;
    size_t uiQuads = 0;
    double gatherMs = 0.0; // reading the scenes into instance lists
    double submitMs = 0.0; // uploading and issuing the draws, without waiting for the GPU
};

// Where the world is seen from this frame.
struct View {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::mat4 viewProjection{1.0f};
};
// From Camera::main(), or the default view over the origin when the scene has no camera.
View ViewFor(const Camera* camera, float aspect);

// The sun's view of what the camera sees: an orthographic box around the ground
// in view (the camera frames the base, so this is the base with its margin), as
// tight as it can be so its texels stay small, with its edges on whole texels
// and its size in whole steps, so shadows neither crawl nor swim as the camera follows.
struct ShadowFit {
    glm::mat4 lightViewProjection{1.0f};
    glm::vec2 texel{0.0f}; // one texel of the map in its texture coordinates
    glm::vec2 halfExtent{0.0f}; // world units
};
ShadowFit FitShadow(const View& view, glm::vec3 lightDirection, int mapSize);

// Draws the scenes with GL. Needs a current OpenGL 3.3 core (or ES 3.0) context
// for its whole life. The world goes in a few instanced draws whatever the
// number of objects: the shadow pass and the lit pass take one call per mesh
// kind in use, and particles, lines and world texts one call each.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with the reason (no usable GL, a shader that does not build, the font).
    bool Init(std::string& error, const std::string& fontPath = kDefaultFontPath);

    // The active and kept scenes, lit by the selected world look, into the bound
    // framebuffer of that size.
    void RenderScene(glm::ivec2 framebuffer);
    // The whole framebuffer in one colour, before there is anything to draw.
    void Clear(glm::ivec2 framebuffer, glm::vec4 color);
    // The interface over what is drawn, letterboxed from reference pixels.
    void RenderUI(const UIDrawList& list, glm::ivec2 framebuffer);

    const RenderStats& stats() const { return stats_; }
    const FrameData& frame() const { return frame_; }
    const Font& font() const { return font_; }

    // RGBA rows from the top of the bound read framebuffer.
    std::vector<uint8_t> ReadPixels(glm::ivec2 size) const;

private:
    struct Gpu;
    void DrawMeshes(bool shadowPass);

    std::unique_ptr<Gpu> gpu_;
    Font font_;
    FrameData frame_;
    RenderStats stats_;
};

// An RGBA image, rows from the top, as a PNG file.
bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba, std::string& error);

} // namespace fw::render
