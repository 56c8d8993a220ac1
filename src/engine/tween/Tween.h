#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <concepts>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

class Transform;

// What a tween acts on. `key` is what Tweens::Kill finds it by; the tween ends
// silently, with no further setter call and no callback, once its object (or
// its `alive` check) says the target is gone.
struct TweenTarget {
    TweenTarget() = default;
    // Any scene object or component: the key is the object and it bounds the tween's life.
    template <class T>
        requires std::derived_from<T, Object>
    TweenTarget(T* object) : key(object), link(object), linkKey(object) {}
    // Targets that are not scene objects (interface elements, plain values): a key to
    // kill by, and optionally a check that the target still exists.
    explicit TweenTarget(const void* killKey, std::function<bool()> isAlive = {})
        : key(killKey), alive(std::move(isAlive)) {}
    // A part of an object, such as its transform: killed by either pointer.
    static TweenTarget PartOf(const void* part, Object* owner, const void* ownerKey);

    bool IsAlive() const;

    const void* key = nullptr;
    Ref<Object> link;
    const void* linkKey = nullptr;
    std::function<bool()> alive;
};

// Refers to a tween after it was made; every call is harmless once the tween
// has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Runs on unscaled time, so it keeps going while the game is paused.
    TweenHandle& SetRealtime(bool realtime = true);
    TweenHandle& OnComplete(std::function<void()> callback);

    // With `complete` the target jumps to the end value and the callback runs.
    void Kill(bool complete = false) const;
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

// Every tween of the game. A tween reads its start value when its delay is
// over and then moves towards the end value once per frame; it takes its first
// step in the frame after it is made, and completes in the first frame whose
// time reaches its start time plus delay and duration, as a timed wait would.
// On completion the setter gets the exact end value, then the callback runs once.
// The default ease is OutQuad, a gentle ease-out that suits most motion.
class Tweens {
public:
    // Hooks the per-frame advance into the engine's frame, after Update, the
    // routines and navigation and before LateUpdate. Safe to call again.
    static void Install();
    // The frame's advance; Install makes the engine call it.
    static void Advance();
    // Ends every tween without calling setters or callbacks; for tests.
    static void Clear();

    // Ends the tweens whose key or owning object is `target`; returns how many.
    static int Kill(const void* target, bool complete = false);
    static bool IsTweening(const void* target);

    static TweenHandle Float(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                             float end, float duration);
    static TweenHandle Vector(TweenTarget target, std::function<glm::vec3()> get,
                              std::function<void(glm::vec3)> set, const glm::vec3& end, float duration);
    // Along the shorter arc between the two rotations.
    static TweenHandle Rotation(TweenTarget target, std::function<glm::quat()> get,
                                std::function<void(glm::quat)> set, const glm::quat& end, float duration);

    // Transform tweens are killed by the transform or by its object, and end with the object.
    static TweenHandle Move(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle LocalMove(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, float end, float duration);
    static TweenHandle Rotate(Transform& transform, const glm::quat& end, float duration);
    static TweenHandle LocalRotate(Transform& transform, const glm::quat& end, float duration);
    // Hops `jumps` times from the current position to `end`, each hop rising
    // `height` above the straight line, and lands exactly on `end`. The ease
    // shapes the travel; the hops share the time equally.
    static TweenHandle Jump(Transform& transform, const glm::vec3& end, float height, int jumps, float duration);
    static TweenHandle LocalJump(Transform& transform, const glm::vec3& end, float height, int jumps,
                                 float duration);
};

} // namespace fw
