/*
 * Assembles a standing figure from primitive meshes and hands it to a FigurePose. Each limb is a
 * child object whose origin is the joint, and its mesh is offset from there, so turning the object
 * swings the limb. Sizes are read from the FigureBuild, and the objects and renderers come back in
 * FigureParts. Objects are placed first, then registered as parts, then linked by material,
 * because the pose records transforms and materials as they are at registration.
 */
#include "engine/anim/FigureBuilder.h"

#include "engine/anim/FigurePose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <string>

namespace fw {
namespace {

GameObject* Limb(GameObject& parent, const char* name, glm::vec3 at, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    GameObject* o = parent.scene()->CreateObject(name, &parent);
    o->transform.localPosition = at;
    o->transform.localRotation = turn;
    return o;
}

MeshRenderer* Mesh(GameObject& o, Primitive shape, const MaterialRef& look, glm::vec3 size, glm::vec3 offset) {
    auto* r = o.AddComponent<MeshRenderer>(shape, look);
    r->size = size;
    r->offset = offset;
    return r;
}

} // namespace

glm::quat Reaching(glm::vec3 from, glm::vec3 to) {
    glm::vec3 d = to - from;
    if (glm::length(d) < 1e-5f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    glm::vec3 n = glm::normalize(d);
    // The unnormalized quaternion (1 + cos, cross) halves the angle once normalized, which gives
    // the shortest turn. A target straight ahead on +z gives w = 1 and axis (-1, 0, 0), a quarter
    // turn about negative x.
    float w = 1.0f + glm::dot(down, n);
    // Straight up: half a turn about x.
    if (w < 1e-5f) return glm::angleAxis(3.14159265f, glm::vec3(1.0f, 0.0f, 0.0f));
    glm::vec3 axis = glm::cross(down, n);
    return glm::normalize(glm::quat(w, axis.x, axis.y, axis.z));
}

FigureParts BuildFigure(FigurePose& pose, GameObject& body, const FigureBuild& b) {
    FigureParts out;
    out.body = &body;
    const float torsoMid = b.torsoBottom + b.torso.y / 2.0f;
    out.torso = Mesh(body, Primitive::Box, b.torsoLook, b.torso, {0.0f, torsoMid, 0.0f});

    // With the default measures the head pivots at 0.85 + 0.6 + 0.02 = 1.47, and its mesh sits
    // half its height above that.
    float neckY = b.torsoBottom + b.torso.y + b.neck;
    out.head = Limb(body, "Head", {0.0f, neckY, 0.0f});
    out.headMesh = Mesh(*out.head, b.headShape, b.headLook, b.headSize, {0.0f, b.headSize.y / 2.0f, 0.0f});

    const glm::vec3 arm{b.armWidth, b.armLength, b.armWidth};
    // The default offset is -0.225, which leaves half an arm width above the shoulder pivot. The
    // hands below use the matching lower end, -0.525.
    const glm::vec3 hangArm{0.0f, -b.armLength / 2.0f + b.armWidth / 2.0f, 0.0f};
    out.leftArm = Limb(body, "LeftArm", {-b.shoulder.x, b.shoulder.y, b.shoulder.z}, b.leftArmRest);
    out.rightArm = Limb(body, "RightArm", {b.shoulder.x, b.shoulder.y, b.shoulder.z}, b.rightArmRest);
    out.arms[0] = Mesh(*out.leftArm, Primitive::Capsule, b.armLook, arm, hangArm);
    out.arms[1] = Mesh(*out.rightArm, Primitive::Capsule, b.armLook, arm, hangArm);
    if (b.handSize > 0.0f && b.handLook) {
        glm::vec3 at{0.0f, -b.armLength + b.armWidth / 2.0f, 0.0f};
        out.hands[0] = Mesh(*Limb(*out.leftArm, "LeftHand", at), Primitive::Sphere, b.handLook, glm::vec3(b.handSize),
                            glm::vec3(0.0f));
        out.hands[1] = Mesh(*Limb(*out.rightArm, "RightHand", at), Primitive::Sphere, b.handLook,
                            glm::vec3(b.handSize), glm::vec3(0.0f));
    }

    // The leg is as long as the hip is high, so the soles rest at the body's origin.
    const glm::vec3 leg{b.legWidth, b.hip.y, b.legWidth};
    const glm::vec3 hangLeg{0.0f, -b.hip.y / 2.0f, 0.0f};
    out.leftLeg = Limb(body, "LeftLeg", {-b.hip.x, b.hip.y, b.hip.z});
    out.rightLeg = Limb(body, "RightLeg", {b.hip.x, b.hip.y, b.hip.z});
    out.legs[0] = Mesh(*out.leftLeg, Primitive::Capsule, b.legLook, leg, hangLeg);
    out.legs[1] = Mesh(*out.rightLeg, Primitive::Capsule, b.legLook, leg, hangLeg);
    if (b.hipLook) {
        glm::vec3 size{b.torso.x * 0.92f, 0.16f, b.torso.z * 0.92f};
        out.hips = Mesh(*Limb(body, "Hips", glm::vec3(0.0f)), Primitive::Box, b.hipLook, size,
                        {0.0f, b.torsoBottom - 0.02f, 0.0f});
    }

    // SetPart stores the current local transform as the rest pose, so the limbs must already be
    // placed and turned.
    pose.SetPart(FigurePart::Body, &body);
    pose.SetPart(FigurePart::Head, out.head);
    pose.SetPart(FigurePart::LeftArm, out.leftArm);
    pose.SetPart(FigurePart::RightArm, out.rightArm);
    pose.SetPart(FigurePart::LeftLeg, out.leftLeg);
    pose.SetPart(FigurePart::RightLeg, out.rightLeg);
    // This clears the follower list, so the AddFollower calls have to come after it. Absent hands
    // and hips are null there and get ignored.
    pose.FollowMaterial(out.torso, {out.arms[0], out.arms[1]});
    if (!b.onlyArmsFollow)
        for (MeshRenderer* r : {out.headMesh, out.legs[0], out.legs[1], out.hands[0], out.hands[1], out.hips})
            pose.AddFollower(r);
    return out;
}

} // namespace fw
