#pragma once

#include "engine/visual/Visual.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

class FigurePose;
class GameObject;

// The measures and looks of a low-poly standing figure, feet at the body's
// origin, facing +z. Lengths are in the body object's units.
struct FigureBuild {
    glm::vec3 torso{0.52f, 0.6f, 0.3f};
    float torsoBottom = 0.85f;
    // Where the arms hang from and the legs start.
    glm::vec3 shoulder{0.34f, 1.4f, 0.0f};
    glm::vec3 hip{0.13f, 0.82f, 0.0f};
    float armLength = 0.6f;
    float armWidth = 0.15f;
    float legWidth = 0.18f;
    float handSize = 0.0f; // no hands when zero
    Primitive headShape = Primitive::Sphere;
    glm::vec3 headSize{0.34f};
    float neck = 0.02f; // the gap between the torso's top and the head's pivot
    // Rest turns of the arms at the shoulder (holding something, or hanging).
    glm::quat leftArmRest{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rightArmRest{1.0f, 0.0f, 0.0f, 0.0f};
    MaterialRef torsoLook, armLook, legLook, headLook, handLook, hipLook;
    // Which parts wear the torso's material while it is swapped: all of them
    // (a flash over the whole figure), or the arms alone (a new shirt).
    bool onlyArmsFollow = false;
};

struct FigureParts {
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* leftArm = nullptr;
    GameObject* rightArm = nullptr;
    GameObject* leftLeg = nullptr;
    GameObject* rightLeg = nullptr;
    MeshRenderer* torso = nullptr;
    MeshRenderer* headMesh = nullptr;
    MeshRenderer* hips = nullptr; // null without a hip look
    MeshRenderer* arms[2] = {nullptr, nullptr};
    MeshRenderer* legs[2] = {nullptr, nullptr};
    MeshRenderer* hands[2] = {nullptr, nullptr};
};

// Puts the torso on `body` and the head, arms, legs (and hands and hips when
// they have looks) under it, and hands them to `pose` as its parts. The
// torso leads the others' material: a swap on it reaches the whole figure,
// or only the arms with FigureBuild::onlyArmsFollow.
FigureParts BuildFigure(FigurePose& pose, GameObject& body, const FigureBuild& build);

// The rest turn that points a hanging limb from `from` towards `to`.
glm::quat Reaching(glm::vec3 from, glm::vec3 to);

} // namespace fw
