/*
 * Checks the renderer by what reaches the frame and by the counters it keeps for the last one.
 * Tests build a small scene, draw it, then sample pixels at projected world points or compare
 * numbers of instances, batches and draw calls. The subjects run from batching, culling and
 * visibility through shadows and blending to particles, lines, text, the UI list and PNG output.
 */
#include "RenderFixture.h"

#include "engine/core/Time.h"
#include "engine/render/UIDrawList.h"

using namespace fw;

TEST_F(RenderTest, BoxesDrawOverTheClearColour) {
    auto red = MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    auto blue = MakeMaterial("Blue", {0.1f, 0.2f, 0.9f, 1.0f});
    Box({-3.0f, 0.5f, 0.0f}, red, glm::vec3(2.0f));
    Box({3.0f, 0.5f, 0.0f}, blue, glm::vec3(2.0f));
    auto px = Draw();

    EXPECT_GT(Painted(px), 2000u);
    // Sampling at the projected centre of each box keeps the check tied to the camera and not to
    // fixed pixels.
    glm::ivec3 left = Pixel(px, ScreenPoint({-3.0f, 0.5f, 0.0f}));
    glm::ivec3 right = Pixel(px, ScreenPoint({3.0f, 0.5f, 0.0f}));
    EXPECT_GT(left.r, left.b + 40) << "the red box is at -x, on the left of a camera looking along +z";
    EXPECT_GT(right.b, right.r + 40);
    EXPECT_LT(ScreenPoint({-3.0f, 0.5f, 0.0f}).x, kSize.x / 2);
    // A corner of the frame far from both boxes stays clear.
    EXPECT_TRUE(Near(Pixel(px, {5, 5}), Sky()));
}

TEST_F(RenderTest, AThousandIdenticalBoxesTakeAsManyDrawCallsAsTen) {
    auto m = MakeMaterial("Crate", {0.7f, 0.5f, 0.3f, 1.0f});
    // Boxes fill rows of 40, so box 999 lands in column 39 of row 24, at x = 28.5 and z = 26.
    auto grid = [&](int n) {
        for (int i = 0; i < n; ++i)
            Box({(i % 40) * 1.5f - 30.0f, 0.5f, (i / 40) * 1.5f - 10.0f}, m);
    };
    grid(10);
    Draw();
    // Copied into a number because the next draw replaces the counters.
    int tenCalls = renderer().stats().drawCalls;
    EXPECT_EQ(renderer().stats().meshInstances, 10u);

    Engine::ResetForTests();
    // The reset took the camera away, so SetUp is run by hand to make a new one; without it the
    // second grid would have nothing to be seen through.
    SetUp();
    grid(1000);
    Draw();
    EXPECT_EQ(renderer().stats().meshInstances, 1000u);
    EXPECT_EQ(renderer().stats().drawCalls, tenCalls);
    // One batch of boxes, drawn once into the shadow map and once lit.
    EXPECT_EQ(renderer().stats().meshBatches, 1);
    EXPECT_EQ(tenCalls, 2);
}

TEST_F(RenderTest, MaterialsDoNotSplitBatches) {
    std::vector<MaterialRef> mats;
    for (int k = 0; k < 8; ++k)
        mats.push_back(MakeMaterial(std::string(1, static_cast<char>('A' + k)), {0.1f * k, 0.5f, 0.2f, 1.0f}));
    // Neighbouring boxes differ in material, so a renderer that split by material would need eight
    // batches for the boxes alone.
    for (int i = 0; i < 400; ++i)
        Box({(i % 20) * 1.2f - 12.0f, 0.5f, (i / 20) * 1.2f - 6.0f}, mats[i % 8]);
    // The balls stay where they are created, since only the counts matter here.
    for (int i = 0; i < 50; ++i)
        scene().CreateObject("Ball")->AddComponent<MeshRenderer>(Primitive::Sphere, mats[i % 8]);
    Draw();
    EXPECT_EQ(renderer().stats().meshBatches, 2);
    // Two shapes make two batches, and each is drawn once into the shadow map and once lit.
    EXPECT_EQ(renderer().stats().drawCalls, 4);
}

TEST_F(RenderTest, FacesAreCulledFromInside) {
    // From inside a closed box every face is a back face, so nothing but the clear colour shows;
    // a wrong winding or front-face rule would show the walls.
    auto m = MakeMaterial("Room", {0.2f, 0.8f, 0.2f, 1.0f});
    // The camera sits at the centre, three units from each wall.
    Box(camera().transform().position(), m, glm::vec3(6.0f));
    auto px = Draw();
    EXPECT_EQ(Painted(px), 0u);

    // The box stays around z = -14 and its near face is at z = -17, so from z = -30 at the same
    // height the camera sees that face 13 units ahead.
    camera().transform().SetPosition({0.0f, 12.0f, -30.0f});
    camera().transform().LookAt(camera().transform().position() + glm::vec3(0, 0, 1));
    EXPECT_GT(Painted(Draw()), 1000u) << "from outside the same box shows";
}

TEST_F(RenderTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    auto m = MakeMaterial("Grey", {0.5f, 0.5f, 0.5f, 1.0f});
    GameObject* parent = scene().CreateObject("Group");
    // Two ways of hiding are set up: this box through its inactive parent, the next through its
    // own disabled renderer.
    Box({0.0f, 0.5f, 0.0f}, m, glm::vec3(3.0f), parent);
    Box({2.0f, 0.5f, 0.0f}, m, glm::vec3(3.0f))->GetComponent<MeshRenderer>()->SetEnabled(false);
    parent->SetActive(false);
    auto px = Draw();
    EXPECT_EQ(renderer().stats().meshInstances, 0u);
    EXPECT_EQ(Painted(px), 0u);
    parent->SetActive(true);
    Draw();
    // Waking the group brings back only its child; the other box's renderer is still disabled.
    EXPECT_EQ(renderer().stats().meshInstances, 1u);
}

TEST_F(RenderTest, KeptObjectsDrawWithTheActiveScene) {
    auto m = MakeMaterial("Kept", {0.9f, 0.9f, 0.1f, 1.0f});
    GameObject* kept = Box({0.0f, 0.5f, 0.0f}, m, glm::vec3(2.0f));
    // One box is kept and the next belongs to the active scene, so a count of two shows that both
    // places are drawn.
    SceneManager::DontDestroyOnLoad(kept);
    Box({4.0f, 0.5f, 0.0f}, m, glm::vec3(2.0f));
    Draw();
    EXPECT_EQ(renderer().stats().meshInstances, 2u);
}

TEST_F(RenderTest, ShadowsDarkenTheGroundUnderABox) {
    WorldLook::Select(0);
    auto ground = MakeMaterial("Ground", {0.8f, 0.8f, 0.8f, 1.0f});
    auto m = MakeMaterial("Tower", {0.8f, 0.8f, 0.8f, 1.0f});
    GameObject* g = scene().CreateObject("Ground");
    g->AddComponent<MeshRenderer>(Primitive::Plane, ground)->size = {60.0f, 1.0f, 60.0f};
    Box({0.0f, 3.0f, 0.0f}, m, {2.0f, 6.0f, 2.0f});
    // The light travels along its direction, so the shadow falls beyond the box that way.
    glm::vec3 l = glm::normalize(WorldLook::Selected().lightDirection);
    // Follows the light from the box's centre, 3 units up, down to the ground. With a direction of
    // (0, -0.8, 0.6) the factor is 3 / 0.8 = 3.75 and the point lands at z = 2.25. The light must
    // point downwards for this to hold.
    glm::vec3 shadowed = glm::vec3(0.0f, 3.0f, 0.0f) + l * (3.0f / -l.y);
    shadowed.y = 0.0f;
    // Eight units nearer the camera, on ground of the same material, so that only the shadow makes
    // the difference.
    glm::vec3 open = shadowed + glm::vec3(0.0f, 0.0f, -8.0f);
    auto px = Draw();
    glm::ivec3 dark = Pixel(px, ScreenPoint(shadowed)), lit = Pixel(px, ScreenPoint(open));
    EXPECT_LT(dark.r + dark.g + dark.b + 60, lit.r + lit.g + lit.b);
}

TEST_F(RenderTest, SeeThroughMaterialsBlend) {
    auto back = MakeMaterial("Back", {0.9f, 0.1f, 0.1f, 1.0f});
    auto glass = MakeMaterial("Glass", {0.1f, 0.1f, 0.9f, 0.5f});
    glm::vec3 behind(0.0f, 0.5f, 2.0f);
    // The glass sits on the line from the red box to the camera, five units closer, so both
    // centres project to the same pixel.
    glm::vec3 front = behind + glm::normalize(camera().transform().position() - behind) * 5.0f;
    Box(behind, back, glm::vec3(4.0f));
    Box(front, glass, glm::vec3(2.0f));
    auto px = Draw();
    glm::ivec3 c = Pixel(px, ScreenPoint(front));
    EXPECT_GT(c.r, 40) << "the red box shows through";
    EXPECT_GT(c.b, 40) << "the glass tints it";
    EXPECT_EQ(renderer().stats().meshBatches, 2) << "opaque and see-through boxes are separate batches";
}

TEST_F(RenderTest, ParticlesLinesAndWorldTextEachTakeOneCall) {
    GameObject* fx = scene().CreateObject("Sparks");
    auto* emitter = fx->AddComponent<ParticleEmitter>();
    emitter->rate = 200.0f;
    emitter->lifetime = 1.0f;
    emitter->size = 1.0f;
    emitter->color = {1.0f, 0.6f, 0.0f, 1.0f};
    emitter->Play();
    // The emitter needs simulated time to fill; the beam and the label are added afterwards and
    // drawn straight from their fields.
    Engine::RunFrames(20);
    auto* beam = scene().CreateObject("Beam")->AddComponent<LineRenderer>();
    beam->points = {{-6.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 3.0f}, {6.0f, 1.0f, 0.0f}};
    beam->width = 0.5f;
    beam->color = {0.2f, 1.0f, 0.2f, 1.0f};
    auto* label = scene().CreateObject("Price")->AddComponent<WorldText>();
    label->text = "150 coins";
    label->size = 1.5f;
    label->gameObject()->transform.SetPosition({0.0f, 4.0f, 0.0f});

    auto px = Draw();
    const auto& s = renderer().stats();
    EXPECT_GT(s.particles, 40u);
    EXPECT_EQ(s.lineSegments, 2u);
    EXPECT_EQ(s.glyphs, 8u) << "one quad per visible character, none for the space";
    // No mesh is in the scene, so the three calls are one each for particles, lines and text.
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_GT(Painted(px), 1500u);
    // Halfway between the beam's first two points: x = (-6 + 0) / 2 and z = (0 + 3) / 2.
    glm::ivec3 mid = Pixel(px, ScreenPoint({-3.0f, 1.0f, 1.5f}));
    EXPECT_GT(mid.g, mid.r + 60) << "the beam's first segment";
}

TEST_F(RenderTest, ParticlesEndAfterTheirBurst) {
    auto* emitter = scene().CreateObject("Puff")->AddComponent<ParticleEmitter>();
    // Particles are born for 0.2 seconds and live for 0.3, so the last should be gone about 0.5
    // seconds after the start.
    emitter->duration = 0.2f;
    emitter->lifetime = 0.3f;
    emitter->Play();
    Engine::RunFrames(6);
    Draw();
    EXPECT_GT(renderer().stats().particles, 0u);
    Engine::RunFrames(60);
    Draw();
    EXPECT_EQ(renderer().stats().particles, 0u);
}

TEST_F(RenderTest, UIListIsLetterboxedFromReferencePixels) {
    render::UIDrawList list;
    // The top left quarter of the reference space is the top left quarter of a window of the same shape.
    list.Rect({{0.0f, 0.0f}, {540.0f, 960.0f}}, {1.0f, 0.0f, 1.0f, 1.0f});
    list.Text(renderer().font(), "HUD", {600.0f, 1200.0f}, 120.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    // The scene goes first even though it is empty, because it supplies the cleared frame the list
    // is drawn over.
    Draw();
    renderer().RenderUI(list, window().DrawableSize());
    auto px = renderer().ReadPixels(window().DrawableSize());
    EXPECT_TRUE(Near(Pixel(px, {100, 100}), {255, 0, 255}));
    EXPECT_FALSE(Near(Pixel(px, {300, 100}), {255, 0, 255}));
    int white = 0;
    for (int y = 600; y < 660; ++y)
        for (int x = 300; x < 420; ++x)
            if (Near(Pixel(px, {x, y}), {255, 255, 255}, 40))
                ++white;
    EXPECT_GT(white, 150) << "the text's glyphs drew";
    EXPECT_EQ(renderer().stats().drawCalls, 1) << "the UI list is one call on an empty world";
}

TEST_F(RenderTest, ScreenshotOfAFrameWritesAPng) {
    auto m = MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    Box({0.0f, 0.5f, 0.0f}, m, glm::vec3(3.0f));
    auto px = Draw();
    std::string path = testing::TempDir() + "fw_render_frame.png", error;
    ASSERT_TRUE(render::WritePng(path, window().DrawableSize(), px, error)) << error;
    // A path that cannot be written must give false and an error that names it.
    EXPECT_FALSE(render::WritePng("/nonexistent-dir/x.png", window().DrawableSize(), px, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}
