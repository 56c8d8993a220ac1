/*
 * Holds the GLSL for the renderer's programs, written once for desktop GL and ES and completed by
 * ShaderSource. The vertex shaders share one layout: location 0 is a corner of the shape, and the
 * vec4s from location 1 on belong to the instance. Meshes are lit, shadowed and fogged, with the
 * depth pair filling the shadow map they read; particles, lines and glyphs are quads spread out in
 * world space; the interface draws its shapes from distance formulas. Locations and uniform names
 * must agree with the renderer's setup, and a misspelt uniform is ignored without an error.
 */
#include "engine/render/Shaders.h"

namespace fw::render {

// GLSL wants the version directive ahead of everything else, so the bodies carry none and get it
// here. They can be shared because desktop 3.30 accepts the precision statements ES requires and
// gives them no effect.
std::string ShaderSource(const char* body, ShaderTarget target) {
    return std::string(target == ShaderTarget::Es30 ? "#version 300 es\n" : "#version 330 core\n") + body;
}

// Attribute 0 is the mesh corner; 1 to 6 are the instance: four model columns,
// colour, emission.
const char* const kMeshVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec3 vEmission;
out float vRim;
out vec4 vLight;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vEmission = aEmission.xyz;
    vRim = aEmission.w;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// The face normal comes from the screen-space slope of the world position:
// one normal per triangle whatever the mesh, which is the faceted look, and no
// normal matrix to carry per instance. Shadows take nine filtered taps (each a
// 2 x 2 comparison in the sampler) a texel apart: a soft edge some four texels
// wide, which hides the map's texels on a tall phone screen.
const char* const kMeshFragment = R"(precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec4 vColor;
in vec3 vEmission;
in float vRim;
in vec4 vLight;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;
const vec3 kRimColor = vec3(1.0, 0.97, 0.86);
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    float facing = dot(n, -uLightDirection);
    float diffuse = max(facing, 0.0);
    float lit = 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (diffuse > 0.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
        float bias = max(0.004 * (1.0 - facing), 0.0015);
        float d = p.z - bias;
        float sum = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, d));
        lit = sum / 9.0;
    }
    float direct = diffuse * mix(1.0 - uShadowStrength, 1.0, lit);
    vec3 color = vColor.rgb * (uAmbient + uLightColor * direct) + vEmission;
    if (vRim > 0.0) {
        // Faces turning away from the eye, at the silhouette, go towards a light
        // edge; those towards it keep their own colour.
        float edge = smoothstep(0.6, 0.95, 1.0 - clamp(dot(n, normalize(toEye)), 0.0, 1.0));
        color = mix(color, kRimColor, vRim * edge);
    }
    float fog = clamp((length(toEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Uses the same matrix product as vLight in the mesh shader, so the depths stored here can be
// compared with the ones computed there; a change to one needs the same change in the other.
// Locations 0 to 4 match the mesh program, which lets both passes draw from the same vertex
// arrays. Colour and emission are set up but not read.
const char* const kDepthVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Nothing to compute: the depth is written by the rasteriser itself, and the shadow framebuffer
// has no colour to fill.
const char* const kDepthFragment = R"(precision highp float;
void main() {}
)";

// Spreads the quad along the camera's right and up, so it always faces the screen. Corners lie at
// -0.5 and 0.5, which makes aPositionSize.w the full width: with a size of 2, the corner (0.5,
// 0.5) moves one unit right and one up. vCorner is doubled to run from -1 to 1, so that a length
// of 1 touches the middle of each edge.
const char* const kParticleVertex = R"(precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Cuts a round spot out of the square. It is solid up to 0.6 of the radius and fades to nothing at
// 1, so at 0.8 half the alpha is left, and the square's corners, at about 1.41, vanish. Alpha of
// 0.003 or less is dropped, as it would shift an 8-bit channel by less than one step.
const char* const kParticleFragment = R"(precision highp float;
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, length(vCorner)));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// A segment is a quad turned about its own axis to face the eye.
const char* const kLineVertex = R"(precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aFrom;
layout(location = 2) in vec4 aTo;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec4 vColor;
void main() {
    vec3 world = mix(aFrom.xyz, aTo.xyz, aCorner.x);
    vec3 axis = aTo.xyz - aFrom.xyz;
    vec3 side = cross(axis, uEye - world);
    float len = length(side);
    side = len > 1e-6 ? side / len : vec3(0.0);
    world += side * aCorner.y * 0.5 * aFrom.w;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// One flat colour over the whole segment, with no fade towards its sides; the alpha takes effect
// through the blending the renderer turns on.
const char* const kLineFragment = R"(precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Places a glyph's rectangle round its anchor in world units, facing the camera. The rectangle's y
// runs downwards as in text layout, so it is subtracted along the camera's up: a local y of -2
// lies two units above the anchor. The corner, from 0 to 1, picks between the two ends of both the
// rectangle and its atlas area, which keeps the letter and its image in step. aAnchor.w is not
// used.
const char* const kGlyphVertex = R"(precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aAnchor;
layout(location = 2) in vec4 aRect;
layout(location = 3) in vec4 aUv;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 local = mix(aRect.xy, aRect.zw, aCorner);
    vec3 world = aAnchor.xyz + uCameraRight * local.x - uCameraUp * local.y;
    vUv = mix(aUv.xy, aUv.zw, aCorner);
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The atlas has a single channel, read as coverage, so red scales the alpha while the colour comes
// from the instance alone. Empty parts of the rectangle are discarded.
const char* const kGlyphFragment = R"(precision highp float;
precision highp sampler2D;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = texture(uAtlas, vUv).r * vColor.a;
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Reference pixels to the framebuffer through the letterbox fit.
const char* const kUIVertex = R"(precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aRect;
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec4 aParams;
uniform vec2 uFitOffset;
uniform float uFitScale;
uniform vec2 uFramebuffer;
out vec2 vReference;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out vec3 vParams;
flat out int vKind;
flat out vec2 vSize;
void main() {
    vReference = mix(aRect.xy, aRect.zw, aCorner);
    vSize = aRect.zw - aRect.xy;
    vLocal = aCorner * 2.0 - 1.0;
    vUv = mix(aUv.xy, aUv.zw, aCorner);
    vColor = aColor;
    vClip = aClip;
    vKind = int(aParams.x + 0.5);
    vParams = aParams.yzw;
    vec2 pixel = uFitOffset + vReference * uFitScale;
    gl_Position = vec4(pixel.x / uFramebuffer.x * 2.0 - 1.0, 1.0 - pixel.y / uFramebuffer.y * 2.0, 0.0, 1.0);
}
)";

// Clips in reference pixels first, then shapes the alpha by kind. Kind 0 stays a plain rectangle,
// and kinds from 8 up go through icon, where a number without a branch of its own draws the coin.
// Distances are negative inside, and fwidth turns them into an edge about one pixel wide at any
// scale. The last step keeps a clockwise share of a turn: straight right of the centre is 0.25, so
// vParams.x = 0.5 keeps the right half. vParams.x and vParams.y mean radius and softness for kind
// 7, but share and direction in that step.
const char* const kUIFragment = R"(precision highp float;
precision highp sampler2D;
in vec2 vReference;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in vec3 vParams;
flat in int vKind;
flat in vec2 vSize;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
float box(vec2 p, vec2 b) {
    vec2 q = abs(p) - b;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
// The icons, in the quad's own square from -1 to 1 with y down; negative inside.
float icon(int kind, vec2 l) {
    float r = length(l);
    if (kind == 8) { // gear: eight teeth round a hub with a hole
        float ang = atan(l.y, l.x);
        float tooth = clamp(cos(ang * 8.0) * 2.5 + 0.5, 0.0, 1.0);
        return max(r - (0.68 + 0.24 * tooth), 0.3 - r);
    }
    if (kind == 9) // play: a triangle pointing right
        return max(-0.55 - l.x, 0.5 * (l.x - 0.75) + 0.866 * abs(l.y));
    if (kind == 10) { // replay: a ring open at the top right, its arrow head at the top
        float ring = max(abs(r - 0.58) - 0.13, min(l.x, -l.y));
        vec2 h = l - vec2(0.0, -0.58);
        float head = max(-0.05 - h.x, 0.6 * (h.x - 0.38) + 0.8 * abs(h.y));
        return min(ring, head);
    }
    if (kind == 11) { // video: a camera body and its lens
        float body = box(l - vec2(-0.25, 0.0), vec2(0.5, 0.38)) - 0.1;
        float lens = max(max(l.x - 0.88, 0.32 - l.x), (abs(l.y) - 0.14 - (l.x - 0.32) * 0.55) * 0.88);
        return min(body, lens);
    }
    if (kind == 12) { // lock: a body and its shackle
        float body = box(l - vec2(0.0, 0.3), vec2(0.62, 0.45)) - 0.06;
        vec2 p = l - vec2(0.0, -0.2);
        float shackle = p.y > 0.0 ? abs(abs(p.x) - 0.4) - 0.11 : abs(length(p) - 0.4) - 0.11;
        return min(body, shackle);
    }
    if (kind == 13) { // close: a cross
        vec2 q = vec2(l.x + l.y, l.x - l.y) * 0.7071;
        return min(box(q, vec2(0.85, 0.15)), box(q, vec2(0.15, 0.85)));
    }
    if (kind == 14) { // heart, its tip at the bottom
        vec2 p = vec2(abs(l.x), 0.9 - l.y) * 0.6;
        float d;
        if (p.y + p.x > 1.0) d = length(p - vec2(0.25, 0.75)) - 0.35355;
        else d = sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                          dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
        return d / 0.6;
    }
    if (kind == 15) // chevron pointing up
        return min(segment(l, vec2(-0.7, 0.4), vec2(0.0, -0.35)), segment(l, vec2(0.7, 0.4), vec2(0.0, -0.35))) - 0.2;
    if (kind == 17) // ally: a head over rounded shoulders
        return min(length(l - vec2(0.0, -0.38)) - 0.34, max(length(l - vec2(0.0, 1.05)) - 0.8, l.y - 0.85));
    if (kind == 18) // shield: a flat top, straight sides and a point at the bottom
        return max(max(abs(l.x) - 0.7, -0.8 - l.y), (0.8 * abs(l.x) + 0.7 * l.y - 0.63) / 1.063);
    if (kind == 19) // flag: a pole and its cloth
        return min(segment(l, vec2(-0.6, -0.8), vec2(-0.6, 0.85)) - 0.1, box(l - vec2(0.08, -0.38), vec2(0.6, 0.36)));
    if (kind == 20) { // bag: a body and its handle
        float body = box(l - vec2(0.0, 0.25), vec2(0.6, 0.45)) - 0.15;
        vec2 p = l - vec2(0.0, -0.3);
        return min(body, max(abs(length(p) - 0.36) - 0.09, p.y));
    }
    if (kind == 21) { // check-list: a board with a tick and a line cut from it
        float board = box(l, vec2(0.6, 0.82)) - 0.1;
        float tick = min(segment(l, vec2(-0.36, -0.12), vec2(-0.1, 0.14)),
                         segment(l, vec2(-0.1, 0.14), vec2(0.36, -0.42)));
        float line = segment(l, vec2(-0.36, 0.5), vec2(0.36, 0.5));
        return max(board, 0.1 - min(tick, line));
    }
    if (kind == 22) { // wrench: a handle and an open jaw towards the top right
        vec2 p = l - vec2(0.38, -0.38);
        vec2 q = vec2(p.x - p.y, p.x + p.y) * 0.7071;
        float head = max(length(p) - 0.42, -box(q - vec2(0.35, 0.0), vec2(0.3, 0.14)));
        return min(head, segment(l, vec2(-0.65, 0.65), vec2(0.2, -0.2)) - 0.15);
    }
    // coin: a disc with a groove near its rim
    return max(r - 1.0, -(abs(r - 0.7) - 0.07));
}
void main() {
    if (vReference.x < vClip.x || vReference.y < vClip.y || vReference.x > vClip.z || vReference.y > vClip.w)
        discard;
    float a = vColor.a;
    if (vKind == 1) {
        a *= texture(uAtlas, vUv).r;
    } else if (vKind == 2 || vKind == 3) {
        float r = length(vLocal);
        float edge = fwidth(r);
        a *= 1.0 - smoothstep(1.0 - edge, 1.0, r);
        if (vKind == 3) a *= smoothstep(0.8 - edge, 0.8, r);
    } else if (vKind == 5) {
        float d = abs(vLocal.x) + abs(vLocal.y);
        float edge = fwidth(d);
        a *= 1.0 - smoothstep(1.0 - edge, 1.0, d);
    } else if (vKind == 7) {
        // Rounded rect in reference pixels; a softness fades the edge both ways.
        float grow = vParams.y;
        vec2 p = vLocal * 0.5 * vSize;
        float radius = vParams.x;
        float d = box(p, vSize * 0.5 - grow - radius) - radius;
        if (grow > 0.0) a *= 1.0 - smoothstep(-grow, grow, d);
        else a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (vKind >= 8) {
        float d = icon(vKind, vLocal);
        a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (vKind == 6) {
        // Apex at the top (vLocal.y = -1), base along the bottom edge.
        float f = abs(vLocal.x) - (vLocal.y + 1.0) * 0.5;
        float edge = fwidth(f);
        a *= 1.0 - smoothstep(-edge, 0.0, f);
    }
    if (vKind == 4 || vParams.z > 0.5) {
        // Clockwise from twelve o'clock, or anticlockwise when reversed.
        float turn = atan(vLocal.x, -vLocal.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        if (vParams.y > 0.5) turn = 1.0 - turn;
        if (turn > vParams.x) discard;
    }
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

} // namespace fw::render
