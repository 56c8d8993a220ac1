#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/visual/Visual.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fw {

class Animator;
class GameObject;

// The procedural motions a figure knows. Which animator state plays which is
// the game's choice (FigurePose::MapState); the engine only knows the shapes.
enum class FigureMotion : uint8_t {
    Rest,      // the pose the figure was built in
    Idle,      // breathing: a slow bob of body and head
    Walk,      // legs and arms swing in opposite phases, one stride per pass
    Aim,       // arms and held item forward and up
    Fire,      // aim, with a kick back at the start of every pass
    FallStart, // tips over backwards, lands with a squash
    FallEnd,   // from lying back up to standing, with a squash as the feet take the weight
    Swing,     // an overhead arm swing that lands at the middle of the pass
    DeathSink, // tips over, then sinks into the ground
};

enum class FigurePart : uint8_t { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, Held, Count };
inline constexpr int kFigurePartCount = static_cast<int>(FigurePart::Count);

// What a motion does to one part, on top of its rest transform: a move in the
// parent's space, a turn (radians about the part's own x, y, z after its rest
// rotation) and a scale factor.
struct PartOffset {
    glm::vec3 move{0.0f};
    glm::vec3 turn{0.0f};
    glm::vec3 scale{1.0f};
};

struct FigureFrame {
    std::array<PartOffset, kFigurePartCount> parts{};
    PartOffset& operator[](FigurePart p) { return parts[static_cast<size_t>(p)]; }
    const PartOffset& operator[](FigurePart p) const { return parts[static_cast<size_t>(p)]; }
};

// The offsets of `motion` after `seconds` in a state whose pass lasts
// `length` seconds, with its swings scaled by `strength`. A pure function:
// the same arguments always give the same frame.
FigureFrame EvaluateMotion(FigureMotion motion, float seconds, float length, float strength = 1.0f);
// `a` at weight 0, `b` at weight 1.
FigureFrame BlendFrames(const FigureFrame& a, const FigureFrame& b, float weight);

// Poses the parts of a figure from an Animator after every Update: each layer
// evaluates the motions of its current and previous state, cross-fades them
// by the fade weight and writes the local transforms of the parts it drives.
// It never moves the object game logic places, draws nothing at random and
// keeps no clock of its own, so posing leaves behaviour and determinism alone.
class FigurePose : public Component {
public:
    struct Mapping {
        std::string state;
        FigureMotion motion = FigureMotion::Rest;
        float strength = 1.0f;
        // A float parameter of the animator that scales the swings (a slowed
        // walker takes shorter strides); empty for none.
        std::string strengthParameter;
    };

    // The animator to follow; when left empty, the first one on this object or above it.
    Animator* animator = nullptr;
    // Whether motions may scale the parts. Off when something else owns a
    // part's scale (a hit squash tween, for one).
    bool poseScale = true;

    // Takes the part's current local transform as its rest pose. The held
    // item shares the body's parent and is carried by the body's motion.
    void SetPart(FigurePart part, GameObject* object);
    GameObject* Part(FigurePart part) const;
    void MapState(std::string state, FigureMotion motion, float strength = 1.0f, std::string strengthParameter = {});
    // Which layer drives which parts; by default layer 0 drives them all. A
    // part no layer drives keeps its rest pose.
    void DriveParts(int layer, std::initializer_list<FigurePart> parts);

    // Renderers that wear the lead's material whenever the lead wears
    // something other than the material it had here (a flash, a slow, a
    // death), and their own otherwise.
    void FollowMaterial(MeshRenderer* lead, std::initializer_list<MeshRenderer*> followers);
    void AddFollower(MeshRenderer* follower);

    // The frame the parts get now, before it is written to them.
    FigureFrame Evaluate() const;
    // Writes the pose to the parts; LateUpdate calls it.
    void Apply();

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct PartSlot {
        Ref<GameObject> object;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    struct Follower {
        Ref<MeshRenderer> renderer;
        MaterialRef own;
    };
    // What a layer's state index plays, resolved once per index.
    struct Resolved {
        bool known = false;
        int mapping = -1;
        float length = 1.0f;
    };

    Animator* FindAnimator() const;
    const Resolved& Resolve(const Animator& a, int layer, int stateIndex, bool previous) const;
    FigureFrame StateFrame(const Animator& a, int layer, int stateIndex, float seconds, bool previous) const;
    FigureFrame LayerFrame(const Animator& a, int layer) const;
    void FollowLead();

    std::array<PartSlot, kFigurePartCount> parts_{};
    std::array<int, kFigurePartCount> driver_{};
    std::vector<Mapping> mappings_;
    mutable std::vector<std::vector<Resolved>> resolved_;
    // The animator the resolved states belong to.
    mutable const Animator* resolvedFor_ = nullptr;
    mutable Ref<Animator> found_;
    Ref<MeshRenderer> lead_;
    MaterialRef leadOwn_;
    MaterialRef leadSeen_;
    std::vector<Follower> followers_;
};

} // namespace fw
