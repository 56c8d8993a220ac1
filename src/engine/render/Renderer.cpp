/*
 * Turns a gathered frame into GL draws: a shadow map first, then the lit meshes, then the blended
 * effects, and the interface on top. Init builds the programs, buffers and textures once and hands
 * them over only when everything worked; until then RenderScene and RenderUI return without
 * drawing. RenderScene copies the instances into one buffer as batches, and DrawMeshes walks those
 * same batches for both the shadow pass and the lit pass. RenderUI goes after RenderScene, since
 * it paints over the picture without a depth test and adds to the counters RenderScene reset. Each
 * pass leaves depth writes on and blending off for the next one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Gl.h"
#include "engine/render/Shaders.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraShake.h"
#include "engine/view/WorldLook.h"

#include <stb/stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>

namespace fw::render {
namespace {

// Texels per side. Spread over the smallest box (20 units) a texel is about 0.01 units wide, over
// the largest (120 units) about 0.06.
constexpr int kShadowSize = 2048;
// Depth of the light's box, half of it on each side of the ground point at the screen's centre, so
// casters up to 80 units nearer the light are still drawn into the map.
constexpr float kShadowDepth = 160.0f;
constexpr float kShadowReach = 80.0f;    // world units along a view ray that can still need a shadow
constexpr float kShadowMargin = 3.0f;    // casters just off screen still throw shadows into it
constexpr float kShadowLeast = 10.0f;    // half extents, world units
constexpr float kShadowMost = 60.0f;
constexpr float kShadowStep = 2.0f;      // the box grows and shrinks in these steps

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Returns a shader the caller must delete, or 0 with the reason in error and nothing left behind.
// The log is cut to what fits the buffer.
GLuint Compile(GLenum type, const char* body, ShaderTarget target, std::string& error) {
    std::string source = ShaderSource(body, target);
    // Points into source, which has to outlive the glShaderSource call; GL takes its own copy
    // there.
    const char* text = source.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a program the caller owns, or 0 with error set. Each way out frees the shaders made so
// far.
GLuint Link(const char* vertex, const char* fragment, ShaderTarget target, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, target, error);
    if (!v)
        return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, target, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion, so it lives as long as the program needs it
    // and goes away with it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Points a run of vec4 instance attributes at `offset` bytes into the bound buffer.
void InstanceAttributes(GLuint first, int count, GLsizei stride, size_t offset) {
    for (int i = 0; i < count; ++i) {
        GLuint loc = first + static_cast<GLuint>(i);
        glEnableVertexAttribArray(loc);
        // The vertex array remembers the buffer bound at this moment, so the instance buffer must
        // be bound before the call.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + static_cast<size_t>(i) * sizeof(glm::vec4)));
        // Advances once per instance instead of once per vertex, so all corners of one shape read
        // the same values.
        glVertexAttribDivisor(loc, 1);
    }
}

// Replaces the buffer's whole contents, which lets the driver hand out fresh memory instead of
// waiting for draws that still read the old data. The buffer's name stays the same, so vertex
// arrays that point at it remain valid.
template <class T> void Upload(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

struct Program {
    GLuint id = 0;
    // Gives -1 for a name the linked program does not use, and the glUniform calls quietly ignore
    // that location.
    GLint U(const char* name) const { return glGetUniformLocation(id, name); }
};

// Writes to the program in use, not to p, which only supplies the location: glUseProgram(p.id) has
// to come first. glm stores columns first as GL does, hence no transpose.
void SetMat4(const Program& p, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(p.U(name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(const Program& p, const char* name, glm::vec3 v) {
    glUniform3fv(p.U(name), 1, glm::value_ptr(v));
}

} // namespace

// Owns every GL object of the renderer, so it must be destroyed while the context is still
// current. Names start at 0, which GL's delete calls for buffers, arrays and textures skip; that
// lets an Init that stops halfway simply drop it.
struct Renderer::Gpu {
    ShaderTarget target = ShaderTarget::Desktop33;
    Program mesh, depth, particle, line, glyph, ui;
    // Indexed by the mesh index that BuildMesh takes, the same one that indexes the frame's opaque
    // and transparent lists.
    std::array<GLuint, kMeshCount> meshVao{}, meshVbo{};
    std::array<GLsizei, kMeshCount> meshVertices{};
    GLuint meshInstances = 0;
    // Corner buffers shared between vertex arrays; world glyphs and interface quads both use
    // quadVbo.
    GLuint quadVbo = 0, lineCornerVbo = 0, billboardVbo = 0;
    GLuint particleVao = 0, particleInstances = 0;
    GLuint lineVao = 0, lineInstances = 0;
    GLuint glyphVao = 0, glyphInstances = 0;
    GLuint uiVao = 0, uiInstances = 0;
    GLuint shadowFbo = 0, shadowDepth = 0;
    GLuint atlas = 0;

    // Opaque batches first, then see-through ones, in one buffer per frame.
    struct Batch {
        int mesh;
        // Counted in instances from the start of staging, not in bytes; DrawMeshes multiplies by
        // the instance size.
        size_t first;
        GLsizei count;
        bool transparent;
    };
    std::vector<Batch> batches;
    std::vector<MeshInstance> staging;
    View view;
    glm::mat4 lightViewProjection{1.0f};
    int* drawCalls = nullptr;

    ~Gpu() {
        for (Program* p : {&mesh, &depth, &particle, &line, &glyph, &ui})
            if (p->id)
                glDeleteProgram(p->id);
        glDeleteVertexArrays(kMeshCount, meshVao.data());
        glDeleteBuffers(kMeshCount, meshVbo.data());
        GLuint buffers[] = {meshInstances,     quadVbo,       lineCornerVbo,  billboardVbo,
                            particleInstances, lineInstances, glyphInstances, uiInstances};
        glDeleteBuffers(8, buffers);
        GLuint vaos[] = {particleVao, lineVao, glyphVao, uiVao};
        glDeleteVertexArrays(4, vaos);
        if (shadowFbo)
            glDeleteFramebuffers(1, &shadowFbo);
        GLuint textures[] = {shadowDepth, atlas};
        glDeleteTextures(2, textures);
    }

    // A vertex array over a shared corner buffer plus its own instance buffer.
    GLuint CornerVao(GLuint corners, GLuint& instances, int vec4s, GLsizei stride) {
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, corners);
        glEnableVertexAttribArray(0);
        // Attribute 0 keeps the corner buffer it was set up with, so binding the instance buffer
        // next does not disturb it.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &instances);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        InstanceAttributes(1, vec4s, stride, 0);
        glBindVertexArray(0);
        return vao;
    }
};

View ViewFor(const Camera* camera, float aspect) {
    View v;
    if (camera) {
        const Transform& t = camera->transform();
        glm::quat q = t.rotation();
        v.eye = t.position();
        v.forward = q * glm::vec3(0, 0, 1);
        v.right = q * glm::vec3(1, 0, 0);
        v.up = q * glm::vec3(0, 1, 0);
        v.viewProjection = camera->ViewProjection(aspect);
        // The shake moves the picture alone; the camera keeps its place for play.
        glm::vec2 shake = CameraShake::Offset(Time::time);
        if (shake != glm::vec2(0.0f)) {
            glm::vec3 by = v.right * shake.x + v.up * shake.y;
            v.eye += by;
            // Moving the eye by an offset equals moving the world the other way. The translation
            // stands on the right so that it applies to world positions before the camera's matrix
            // does.
            v.viewProjection = v.viewProjection * glm::translate(glm::mat4(1.0f), -by);
        }
        return v;
    }
    // Behind and above the origin, as the game's own camera starts.
    v.eye = glm::vec3(0.0f, 18.0f, -12.0f);
    v.forward = glm::normalize(-v.eye);
    v.right = glm::vec3(1, 0, 0);
    // With the eye at (0, 18, -12), forward is about (0, -0.83, 0.55) and this gives (0, 0.55,
    // 0.83), an up that points skywards. The operands in the other order would turn the picture
    // upside down.
    v.up = glm::cross(v.forward, v.right);
    // Filled in by hand because glm::lookAt would put -x on the right of the screen, while here
    // the right is +x. Forward is negated since GL looks down its negative z axis.
    glm::mat4 view(1.0f);
    view[0] = glm::vec4(v.right.x, v.up.x, -v.forward.x, 0.0f);
    view[1] = glm::vec4(v.right.y, v.up.y, -v.forward.y, 0.0f);
    view[2] = glm::vec4(v.right.z, v.up.z, -v.forward.z, 0.0f);
    view[3] = glm::vec4(-glm::dot(v.right, v.eye), -glm::dot(v.up, v.eye), glm::dot(v.forward, v.eye), 1.0f);
    v.viewProjection = glm::perspective(glm::radians(40.0f), aspect, 0.3f, 300.0f) * view;
    return v;
}

// Casts rays through the four screen corners and the centre, takes the ground points they reach
// into the light's axes, and wraps a box round them. The size is rounded to steps and the centre
// to texels, in that order, because the texel's width depends on the size. lightDir must be of
// unit length and not zero.
ShadowFit FitShadow(const View& view, glm::vec3 lightDir, int mapSize) {
    // A light nearly parallel to the y axis would leave lookAt without a usable sideways
    // direction, so the up axis changes to z.
    glm::vec3 lightUp = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looks from the world's origin rather than from the camera, so the light's axes, and with
    // them the texel grid, stay put while the camera moves.
    glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), lightDir, lightUp);
    // Where the corners of the screen meet the ground, or end at the reach.
    glm::mat4 unproject = glm::inverse(view.viewProjection);
    // Starts inside out, so the first point sets both ends.
    glm::vec2 lo(1e9f), hi(-1e9f);
    float depth = 0.0f;
    for (int corner = 0; corner < 5; ++corner) {
        // Bit 0 picks left or right and bit 1 bottom or top: corner 1 is (1, -1), corner 2 is (-1,
        // 1). The fifth point is the centre of the screen.
        glm::vec2 ndc = corner == 4 ? glm::vec2(0.0f) : glm::vec2(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f);
        glm::vec4 far = unproject * glm::vec4(ndc, 1.0f, 1.0f);
        glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - view.eye);
        float along = kShadowReach;
        // Only a ray that goes down can meet the ground at y = 0. From a height of 18 with ray.y
        // at -0.83 that is about 21.6 units along; level and rising rays keep the full reach.
        if (ray.y < -1e-4f)
            along = std::min(along, -view.eye.y / ray.y);
        // An eye below the ground gives a negative distance, which is held at 0 so the point never
        // falls behind the eye.
        glm::vec3 ground = view.eye + ray * std::max(along, 0.0f);
        glm::vec3 l = glm::vec3(lightView * glm::vec4(ground, 1.0f));
        lo = glm::min(lo, glm::vec2(l));
        hi = glm::max(hi, glm::vec2(l));
        if (corner == 4)
            depth = l.z;
    }
    ShadowFit fit;
    glm::vec2 half = (hi - lo) * 0.5f + kShadowMargin;
    // Rounds up so the fitted points stay inside unless the upper limit cuts in: a span of 40.6
    // gives 20.3, with the margin 23.3, and then 24. Small changes of view thus leave the texel
    // size alone.
    half = glm::clamp(glm::ceil(half / kShadowStep) * kShadowStep, glm::vec2(kShadowLeast), glm::vec2(kShadowMost));
    glm::vec2 texel = 2.0f * half / static_cast<float>(mapSize);
    // Moves the box in whole texels, so a still edge falls on the same texels from one frame to
    // the next. At a half extent of 24 and 2048 texels one step is about 0.023 units.
    glm::vec2 centre = glm::floor((lo + hi) * 0.5f / texel) * texel;
    // The light looks down its negative z, so the distance to a point is its z negated: a depth of
    // -20 gives planes at -60 and 100. A negative near plane is fine in an orthographic box.
    fit.lightViewProjection = glm::ortho(centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y,
                                         -depth - kShadowDepth * 0.5f, -depth + kShadowDepth * 0.5f) *
                              lightView;
    fit.texel = glm::vec2(1.0f / static_cast<float>(mapSize));
    fit.halfExtent = half;
    return fit;
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Needs the GL context current. All objects go into a local Gpu that reaches gpu_ only at the end,
// so any failure before that frees what was made and leaves the renderer not drawing.
bool Renderer::Init(std::string& error, const std::string& fontPath) {
    bool desktop = epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    // epoxy packs the version as ten times the major plus the minor number, so 3.3 reads as 33.
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old; the renderer needs 3.3 core or ES 3.0";
        return false;
    }
    if (!font_.Load(fontPath, error))
        return false;

    auto gpu = std::make_unique<Gpu>();
    gpu->target = desktop ? ShaderTarget::Desktop33 : ShaderTarget::Es30;
    struct Spec {
        Program* program;
        const char* vertex;
        const char* fragment;
    } specs[] = {{&gpu->mesh, kMeshVertex, kMeshFragment},
                 {&gpu->depth, kDepthVertex, kDepthFragment},
                 {&gpu->particle, kParticleVertex, kParticleFragment},
                 {&gpu->line, kLineVertex, kLineFragment},
                 {&gpu->glyph, kGlyphVertex, kGlyphFragment},
                 {&gpu->ui, kUIVertex, kUIFragment}};
    for (auto& s : specs) {
        s.program->id = Link(s.vertex, s.fragment, gpu->target, error);
        if (!s.program->id)
            return false;
    }

    glGenBuffers(1, &gpu->meshInstances);
    glGenVertexArrays(kMeshCount, gpu->meshVao.data());
    glGenBuffers(kMeshCount, gpu->meshVbo.data());
    // Only the corner attribute is fixed here. The instance attributes are set at each draw, since
    // their offset depends on where the batch landed that frame.
    for (int m = 0; m < kMeshCount; ++m) {
        Triangles tris = BuildMesh(m);
        gpu->meshVertices[static_cast<size_t>(m)] = static_cast<GLsizei>(tris.size());
        glBindVertexArray(gpu->meshVao[static_cast<size_t>(m)]);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->meshVbo[static_cast<size_t>(m)]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(glm::vec3)), tris.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    // Corners in triangle strip order. Billboards are centred on their point, quads run from 0 to
    // 1 so a shader can mix between two rectangle corners, and line corners run 0 to 1 along the
    // segment and -1 to 1 across it.
    const float billboard[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    const float quad[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    const float lineCorners[] = {0.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    auto corners = [](GLuint& vbo, const float* data) {
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), data, GL_STATIC_DRAW);
    };
    corners(gpu->billboardVbo, billboard);
    corners(gpu->quadVbo, quad);
    corners(gpu->lineCornerVbo, lineCorners);
    // The counts of vec4s must match both the instance structs and the attributes the vertex
    // shaders declare from location 1 on.
    gpu->particleVao = gpu->CornerVao(gpu->billboardVbo, gpu->particleInstances, 2, sizeof(ParticleInstance));
    gpu->lineVao = gpu->CornerVao(gpu->lineCornerVbo, gpu->lineInstances, 3, sizeof(LineInstance));
    gpu->glyphVao = gpu->CornerVao(gpu->quadVbo, gpu->glyphInstances, 4, sizeof(GlyphInstance));
    gpu->uiVao = gpu->CornerVao(gpu->quadVbo, gpu->uiInstances, 5, sizeof(UIQuad));

    glGenTextures(1, &gpu->shadowDepth);
    glBindTexture(GL_TEXTURE_2D, gpu->shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing a reference depth with the stored one, as
    // sampler2DShadow expects: 1 where the reference is no farther than the map. With linear
    // filtering the neighbouring results are blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &gpu->shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, gpu->shadowDepth, 0);
    // The framebuffer has depth alone, so colour drawing and reading are switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    glGenTextures(1, &gpu->atlas);
    glBindTexture(GL_TEXTURE_2D, gpu->atlas);
    // Atlas rows are one byte per texel; the default alignment of 4 would misread them when the
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.atlasSize(), font_.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(0);
    gpu->drawCalls = &stats_.drawCalls;
    gpu_ = std::move(gpu);
    return true;
}

// The caller sets the framebuffer, the program and its uniforms first. See-through batches cast no
// shadow, so the shadow pass skips them.
void Renderer::DrawMeshes(bool shadowPass) {
    Gpu& g = *gpu_;
    for (const auto& b : g.batches) {
        if (shadowPass && b.transparent)
            continue;
        glBindVertexArray(g.meshVao[static_cast<size_t>(b.mesh)]);
        glBindBuffer(GL_ARRAY_BUFFER, g.meshInstances);
        // Points the attributes at the batch's first instance, because GL 3.3 and ES 3.0 have no
        // draw call that takes a starting instance. The depth program reads only the four model
        // columns.
        InstanceAttributes(1, 6, sizeof(MeshInstance), b.first * sizeof(MeshInstance));
        if (!shadowPass && b.transparent) {
            // Opaque batches come first in the list, so from here on the rest are see-through too
            // and the state can stay until after the loop. Without depth writes they do not hide
            // one another.
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, g.meshVertices[static_cast<size_t>(b.mesh)], b.count);
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::RenderScene(glm::ivec2 framebuffer) {
    // A framebuffer of zero height would also divide by zero in the aspect below.
    if (!gpu_ || framebuffer.x <= 0 || framebuffer.y <= 0)
        return;
    Gpu& g = *gpu_;
    stats_ = RenderStats{};
    auto gatherStart = std::chrono::steady_clock::now();
    g.view = ViewFor(Camera::main(), static_cast<float>(framebuffer.x) / static_cast<float>(framebuffer.y));
    GatherFrame(frame_, font_, g.view.eye, Time::time);
    stats_.gatherMs = MsSince(gatherStart);

    auto submitStart = std::chrono::steady_clock::now();
    g.staging.clear();
    g.batches.clear();
    // Lays the lists end to end. With 3 opaque instances of mesh 0, 2 of mesh 1 and one
    // see-through instance of mesh 0, the batches start at 0, 3 and 5. A mesh in both lists gets
    // two batches.
    for (int pass = 0; pass < 2; ++pass) {
        auto& lists = pass == 0 ? frame_.opaque : frame_.transparent;
        for (int m = 0; m < kMeshCount; ++m) {
            const auto& list = lists[static_cast<size_t>(m)];
            if (list.empty())
                continue;
            g.batches.push_back({m, g.staging.size(), static_cast<GLsizei>(list.size()), pass == 1});
            g.staging.insert(g.staging.end(), list.begin(), list.end());
        }
    }
    stats_.meshBatches = static_cast<int>(g.batches.size());
    stats_.meshInstances = g.staging.size();
    stats_.particles = frame_.particles.size();
    stats_.lineSegments = frame_.lines.size();
    stats_.glyphs = frame_.glyphs.size();
    Upload(g.meshInstances, g.staging);

    const WorldLook& look = WorldLook::Selected();
    // The look's direction must not be zero, or the result is not a number and spoils both the
    // shadow box and the lighting.
    glm::vec3 lightDir = glm::normalize(look.lightDirection);

    ShadowFit shadow = FitShadow(g.view, lightDir, kShadowSize);
    g.lightViewProjection = shadow.lightViewProjection;

    // Remembers the caller's framebuffer, which may be an offscreen one, because the shadow pass
    // binds its own.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Has to be on before the clears too, as glClear leaves depth untouched while depth writes are
    // masked.
    glDepthMask(GL_TRUE);

    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a face cast, so the winding as seen from the light does not matter.
    glDisable(GL_CULL_FACE);
    glUseProgram(g.depth.id);
    SetMat4(g.depth, "uLightViewProjection", g.lightViewProjection);
    DrawMeshes(true);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glClearColor(look.sky.r, look.sky.g, look.sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The view keeps the world's right on the screen's right, a mirror of GL's
    // convention, so faces wound counter-clockwise from outside arrive clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.mesh.id);
    SetMat4(g.mesh, "uViewProjection", g.view.viewProjection);
    SetMat4(g.mesh, "uLightViewProjection", g.lightViewProjection);
    SetVec3(g.mesh, "uEye", g.view.eye);
    SetVec3(g.mesh, "uLightDirection", lightDir);
    SetVec3(g.mesh, "uLightColor", look.lightColor);
    SetVec3(g.mesh, "uAmbient", look.ambient);
    SetVec3(g.mesh, "uFogColor", look.fog);
    glUniform2f(g.mesh.U("uFogRange"), look.fogStart, look.fogEnd);
    glUniform1f(g.mesh.U("uShadowStrength"), look.shadowStrength);
    glUniform2f(g.mesh.U("uShadowTexel"), shadow.texel.x, shadow.texel.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadowDepth);
    glUniform1i(g.mesh.U("uShadowMap"), 0);
    DrawMeshes(false);

    // Effects blend over the world and do not hide each other.
    glDisable(GL_CULL_FACE);
    // The depth test stays on, so meshes still cover effects behind them.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!frame_.particles.empty()) {
        glUseProgram(g.particle.id);
        SetMat4(g.particle, "uViewProjection", g.view.viewProjection);
        SetVec3(g.particle, "uCameraRight", g.view.right);
        SetVec3(g.particle, "uCameraUp", g.view.up);
        Upload(g.particleInstances, frame_.particles);
        glBindVertexArray(g.particleVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame_.particles.size()));
        ++stats_.drawCalls;
    }
    if (!frame_.lines.empty()) {
        glUseProgram(g.line.id);
        SetMat4(g.line, "uViewProjection", g.view.viewProjection);
        SetVec3(g.line, "uEye", g.view.eye);
        Upload(g.lineInstances, frame_.lines);
        glBindVertexArray(g.lineVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame_.lines.size()));
        ++stats_.drawCalls;
    }
    if (!frame_.glyphs.empty()) {
        glUseProgram(g.glyph.id);
        SetMat4(g.glyph, "uViewProjection", g.view.viewProjection);
        SetVec3(g.glyph, "uCameraRight", g.view.right);
        SetVec3(g.glyph, "uCameraUp", g.view.up);
        // Takes over texture unit 0 from the shadow map, which is no longer needed once the meshes
        // are drawn.
        glBindTexture(GL_TEXTURE_2D, g.atlas);
        glUniform1i(g.glyph.U("uAtlas"), 0);
        Upload(g.glyphInstances, frame_.glyphs);
        glBindVertexArray(g.glyphVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame_.glyphs.size()));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    stats_.submitMs = MsSince(submitStart);
}

// Uses no objects from Init, so it works before Init has run.
void Renderer::Clear(glm::ivec2 framebuffer, glm::vec4 color) {
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::RenderUI(const UIDrawList& list, glm::ivec2 framebuffer) {
    if (!gpu_ || list.empty() || framebuffer.x <= 0 || framebuffer.y <= 0)
        return;
    Gpu& g = *gpu_;
    auto start = std::chrono::steady_clock::now();
    ScreenFit fit = ScreenFit::For(glm::vec2(framebuffer));
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    // Quads are painted in list order, later ones over earlier ones, whatever depth the scene left
    // behind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.ui.id);
    glUniform2f(g.ui.U("uFitOffset"), fit.offset.x, fit.offset.y);
    glUniform1f(g.ui.U("uFitScale"), fit.scale);
    glUniform2f(g.ui.U("uFramebuffer"), static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    glUniform1i(g.ui.U("uAtlas"), 0);
    Upload(g.uiInstances, list.quads());
    glBindVertexArray(g.uiVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.quads().size()));
    ++stats_.drawCalls;
    stats_.uiQuads = list.quads().size();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    stats_.submitMs += MsSince(start);
}

std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2 size) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(size.x) * 4;
    // The top row of the result is the last one read: with a height of 3, row 0 comes from row 2.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::copy_n(pixels.begin() + static_cast<long>(static_cast<size_t>(size.y - 1 - y) * row), row,
                    flipped.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    return flipped;
}

bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<uint8_t>& rgba, std::string& error) {
    // Four bytes per pixel, so a 2 x 2 image needs at least 16; a shorter buffer would be read
    // past its end.
    if (rgba.size() < static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4) {
        error = "screenshot: the image is smaller than its size";
        return false;
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        error = "screenshot: cannot write " + path;
        return false;
    }
    return true;
}

} // namespace fw::render
