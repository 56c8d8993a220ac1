/*
 * Gives render tests a shared window and renderer, a fresh scene with a camera for each test, and
 * helpers to place boxes, draw and read pixels back. A typical test adds objects, calls the draw
 * helper, then compares sampled pixels with the sky colour or reads the renderer's counters. The
 * window and renderer live as long as the suite, while the scene and camera last for one test.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/Camera.h"
#include "engine/view/WorldLook.h"
#include "engine/visual/Visual.h"

#include <gtest/gtest.h>

#include <memory>

// One real 540 x 960 window and renderer for the whole suite (a GL context is
// slow to make under a software rasteriser); every test starts from an empty
// scene with a camera behind and above the origin.
class RenderTest : public ::testing::Test {
protected:
    // Tests sample fixed pixel positions, so another size would move what they look at.
    static constexpr glm::ivec2 kSize{540, 960};

    // The window opens first because the renderer needs its GL context. If opening fails, the
    // ASSERT returns before a renderer exists, and SetUp then reports that.
    static void SetUpTestSuite() {
        window_ = std::make_unique<fw::render::Window>();
        fw::render::WindowOptions options;
        options.size = kSize;
        std::string error;
        ASSERT_TRUE(window_->Open(options, error)) << error;
        renderer_ = std::make_unique<fw::render::Renderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
    }
    static void TearDownTestSuite() {
        // The renderer is released while the window's context still exists.
        renderer_.reset();
        window_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(renderer_) << "no window";
        fw::Engine::ResetForTests();
        fw::WorldLook::Select(0);
        // The scene owns the camera and camera_ only points at it, so it has to be fetched again
        // after each reset.
        camera_ = scene().CreateObject("Main Camera")->AddComponent<fw::Camera>();
        camera_->transform().SetPosition({0.0f, 12.0f, -14.0f});
        camera_->transform().LookAt({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override { fw::Engine::ResetForTests(); }

    fw::Scene& scene() { return fw::SceneManager::GetActiveScene(); }
    fw::render::Renderer& renderer() { return *renderer_; }
    fw::render::Window& window() { return *window_; }
    fw::Camera& camera() { return *camera_; }

    fw::GameObject* Box(glm::vec3 at, const fw::MaterialRef& m, glm::vec3 size = glm::vec3(1.0f),
                        fw::GameObject* parent = nullptr) {
        fw::GameObject* o = scene().CreateObject("Box", parent);
        o->transform.SetPosition(at);
        o->AddComponent<fw::MeshRenderer>(fw::Primitive::Box, m)->size = size;
        return o;
    }

    // Draws the scenes (and nothing else) and reads the frame back, rows from the top.
    std::vector<uint8_t> Draw() {
        renderer().RenderScene(window().DrawableSize());
        return renderer().ReadPixels(window().DrawableSize());
    }
    glm::ivec3 Pixel(const std::vector<uint8_t>& px, glm::ivec2 p) const {
        // Four bytes per pixel, row by row: in a 540 wide frame {20, 20} starts at byte (20 * 540
        // + 20) * 4 = 43280. The point must lie inside the frame.
        size_t i =
            (static_cast<size_t>(p.y) * static_cast<size_t>(window_->DrawableSize().x) + static_cast<size_t>(p.x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // Depends on the look selected at the time of the call; a channel of 0.5 becomes 127.5 and
    // rounds to 128.
    static glm::ivec3 Sky() { return glm::ivec3(glm::round(fw::WorldLook::Selected().sky * 255.0f)); }
    static bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
    }
    // Pixels that are not the clear colour.
    size_t Painted(const std::vector<uint8_t>& px) const {
        size_t n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (!Near({px[i], px[i + 1], px[i + 2]}, Sky()))
                ++n;
        return n;
    }
    glm::ivec2 ScreenPoint(glm::vec3 world) const {
        // Pass only points the camera can project, as the result is dereferenced at once. The cast
        // then drops the fraction, giving the pixel that holds the point.
        glm::vec2 p = *camera_->WorldToWindow(world, glm::vec2(window_->DrawableSize()));
        return glm::ivec2(p);
    }

    inline static std::unique_ptr<fw::render::Window> window_;
    inline static std::unique_ptr<fw::render::Renderer> renderer_;
    fw::Camera* camera_ = nullptr;
};
