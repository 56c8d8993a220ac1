/*
 * Keeps the running tweens in one registry and moves them on once per frame. A factory such as
 * Move wraps its getter and setter in a Track, and Add stores that in a Record and returns a
 * handle holding only the id. Advance hands each live record to Step, which waits out the delay,
 * applies the eased value and calls Complete at the end. Ending a tween only marks its record
 * dead; Compact erases it once no loop is running, which lets callbacks start and kill tweens
 * freely. Install must run first for the engine to drive any of this.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {
namespace {

// The same tolerance as timed waits, so a tween and a wait of the same length end together.
constexpr double kTimeEpsilon = 1e-9;

// The part of a tween that touches its target, with no knowledge of time. Begin captures the start
// value once, Apply may run many times or not at all, and Finish sets the exact end.
class Track {
public:
    virtual ~Track() = default;
    virtual void Begin() = 0;
    virtual void Apply(float eased, float progress) = 0;
    virtual void Finish() = 0;
};

// The fraction is not clamped, so Back and Elastic eases can carry the value past either end.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
glm::quat Mix(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

template <class T> class ValueTrack final : public Track {
public:
    // start_ begins as the end value, so a tween without a getter hands its setter the end value
    // throughout.
    ValueTrack(std::function<T()> get, std::function<void(T)> set, const T& end)
        : get_(std::move(get)), set_(std::move(set)), start_(end), end_(end) {}
    void Begin() override {
        if (get_) start_ = get_();
    }
    void Apply(float eased, float) override {
        if (set_) set_(Mix(start_, end_, eased));
    }
    void Finish() override {
        if (set_) set_(end_);
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_;
    T end_;
};

class JumpTrack final : public Track {
public:
    JumpTrack(Transform& t, bool world, const glm::vec3& end, float height, int jumps)
        : transform_(t), world_(world), end_(end), height_(height), jumps_(std::max(1, jumps)) {}
    void Begin() override { start_ = Read(); }
    void Apply(float eased, float progress) override {
        glm::vec3 p = Mix(start_, end_, eased);
        // Each hop is a parabola over its share of the time, 0 at both ends and `height` at its middle.
        float phase = progress * static_cast<float>(jumps_);
        // With 2 jumps, progress 0.25 gives phase 0.5, hop 0.5 and the full height; progress 0.5
        // gives hop 0, a landing. Using progress rather than the eased value keeps the hops
        // equally long.
        float hop = phase - std::floor(phase);
        p.y += height_ * 4.0f * hop * (1.0f - hop);
        Write(p);
    }
    void Finish() override { Write(end_); }

private:
    glm::vec3 Read() const { return world_ ? transform_.position() : transform_.localPosition; }
    void Write(const glm::vec3& p) {
        if (world_)
            transform_.SetPosition(p);
        else
            transform_.localPosition = p;
    }

    // Not owned. Step and both Kill functions check that the target is alive before the track uses
    // this reference.
    Transform& transform_;
    bool world_;
    glm::vec3 start_{0.0f};
    glm::vec3 end_;
    float height_;
    int jumps_;
};

struct Record {
    uint64_t id = 0;
    TweenTarget target;
    std::unique_ptr<Track> track;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool realtime = false;
    // Set when the delay is over and the start value has been read.
    bool started = false;
    // Ended but perhaps still stored; Lookup and the loops over the registry pass over such
    // records.
    bool dead = false;
    int64_t createdFrame = 0;
    // Creation is noted on both clocks, so SetRealtime can switch later and still measure from the
    // same moment.
    double createdScaled = 0.0;
    double createdReal = 0.0;
    std::function<void()> onComplete;

    // A null pointer matches nothing, so it cannot hit tweens that were made without a key.
    bool Matches(const void* t) const { return t && (target.key == t || target.linkKey == t); }
};

// records owns the tweens and byId points into them. Holding each Record by pointer keeps its
// address fixed when the vector grows. Ids start at 1, so a default handle, with id 0, finds
// nothing.
struct Registry {
    std::vector<std::unique_ptr<Record>> records;
    std::unordered_map<uint64_t, Record*> byId;
    uint64_t nextId = 1;
    // Counts nested loops over records; erasing waits until it is back at 0.
    int iterating = 0;
};

Registry& R() {
    static Registry r;
    return r;
}

Record* Lookup(uint64_t id) {
    auto& r = R();
    auto it = r.byId.find(id);
    return it == r.byId.end() || it->second->dead ? nullptr : it->second;
}

void Compact() {
    auto& r = R();
    if (r.iterating) return;
    // A partition keeps the dead records intact behind the live ones, so their ids can still be
    // read below. Being stable, it also keeps tweens running in creation order.
    auto firstDead = std::stable_partition(r.records.begin(), r.records.end(), [](auto& rec) { return !rec->dead; });
    for (auto it = firstDead; it != r.records.end(); ++it) r.byId.erase((*it)->id);
    r.records.erase(firstDead, r.records.end());
}

// Ends a tween at its end value; the callback comes last, so it may start or kill other tweens.
void Complete(Record& rec) {
    // A tween killed with `complete` during its delay has not begun yet, so Begin still comes
    // before Finish.
    if (!rec.started) {
        rec.started = true;
        rec.track->Begin();
    }
    rec.track->Finish();
    // Marked before the callback runs, so a Kill from inside it cannot complete this tween a
    // second time.
    rec.dead = true;
    // Moved to a local because the callback may cause this record to be erased; rec must not be
    // touched after the call.
    auto callback = std::move(rec.onComplete);
    rec.onComplete = nullptr;
    if (callback) callback();
}

void Step(Record& rec) {
    // Checked before anything else, since the getter and setter may refer to the target.
    if (!rec.target.IsAlive()) {
        rec.dead = true;
        return;
    }
    double now = rec.realtime ? Time::realtimeSinceStartup : Time::time;
    // Created at 2.0 with delay 0.5 and duration 1, a tween at time 3.0 has sinceStart 0.5.
    // OutQuad turns that progress into 0.75, so a value going from 10 to 20 stands at 17.5.
    double sinceStart = now - (rec.realtime ? rec.createdReal : rec.createdScaled) - rec.delay;
    if (sinceStart + kTimeEpsilon < 0.0) return;
    if (!rec.started) {
        rec.started = true;
        rec.track->Begin();
    }
    // A zero duration completes here and never reaches the division below.
    if (rec.duration <= 0.0f || sinceStart + kTimeEpsilon >= rec.duration) {
        Complete(rec);
        return;
    }
    // The tolerance lets a tween start a hair early, so a tiny negative time is raised to 0.
    float progress = static_cast<float>(std::max(0.0, sinceStart) / rec.duration);
    rec.track->Apply(Evaluate(rec.ease, progress), progress);
}

TweenHandle Add(TweenTarget target, std::unique_ptr<Track> track, float duration) {
    auto& r = R();
    auto rec = std::make_unique<Record>();
    rec->id = r.nextId++;
    rec->target = std::move(target);
    rec->track = std::move(track);
    rec->duration = std::max(0.0f, duration);
    rec->createdFrame = Time::frameCount;
    rec->createdScaled = Time::time;
    rec->createdReal = Time::realtimeSinceStartup;
    r.byId[rec->id] = rec.get();
    // Taken before the record is moved into the list, after which rec is empty.
    TweenHandle handle(rec->id);
    r.records.push_back(std::move(rec));
    return handle;
}

// The transform is the key and its object the link, so either pointer kills the tween and the
// object's end stops it.
TweenTarget TransformTarget(Transform& t) { return TweenTarget::PartOf(&t, t.gameObject, t.gameObject); }

} // namespace

TweenTarget TweenTarget::PartOf(const void* part, Object* owner, const void* ownerKey) {
    TweenTarget t;
    t.key = part;
    t.link = owner;
    t.linkKey = ownerKey;
    return t;
}

bool TweenTarget::IsAlive() const {
    // linkKey stays set after the object is gone, which tells a lost object from a target that
    // never had one.
    if (linkKey && !link) return false;
    return !alive || alive();
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // A running tween takes the new ease at its next step, which can make the value jump.
    if (auto* rec = Lookup(id_)) rec->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* rec = Lookup(id_)) rec->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRealtime(bool realtime) {
    if (auto* rec = Lookup(id_)) rec->realtime = realtime;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* rec = Lookup(id_)) rec->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    Record* rec = Lookup(id_);
    if (!rec) return;
    // A target that is gone gets no final value and no callback, even when completion was asked
    // for.
    if (complete && rec->target.IsAlive())
        Complete(*rec);
    else
        rec->dead = true;
    Compact();
}

bool TweenHandle::IsActive() const { return Lookup(id_) != nullptr; }

void Tweens::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::Hooks hooks;
    hooks.afterUpdate = [] { Advance(); };
    hooks.reset = [] { Clear(); };
    Engine::AddHooks(std::move(hooks));
}

void Tweens::Advance() {
    auto& r = R();
    r.iterating++;
    // Tweens made during this pass (by callbacks) wait for the next frame.
    size_t n = r.records.size();
    for (size_t i = 0; i < n; ++i) {
        // This refers to the Record and not to its slot in the vector, so a callback that adds
        // tweens does not invalidate it.
        Record& rec = *r.records[i];
        if (rec.dead || rec.createdFrame == Time::frameCount) continue;
        Step(rec);
    }
    r.iterating--;
    Compact();
}

void Tweens::Clear() {
    auto& r = R();
    for (auto& rec : r.records) {
        // Called from a callback, this cannot erase yet; the dead marks make the loop in progress
        // skip the rest.
        rec->dead = true;
        rec->onComplete = nullptr;
    }
    Compact();
}

int Tweens::Kill(const void* target, bool complete) {
    auto& r = R();
    // Keeps a callback's own Kill from erasing records under this loop. Tweens that callbacks add
    // lie beyond n and are spared.
    r.iterating++;
    int killed = 0;
    size_t n = r.records.size();
    for (size_t i = 0; i < n; ++i) {
        Record& rec = *r.records[i];
        if (rec.dead || !rec.Matches(target)) continue;
        ++killed;
        if (complete && rec.target.IsAlive())
            Complete(rec);
        else
            rec.dead = true;
    }
    r.iterating--;
    Compact();
    return killed;
}

bool Tweens::IsTweening(const void* target) {
    // A tween still waiting out its delay counts too.
    for (auto& rec : R().records)
        if (!rec->dead && rec->Matches(target)) return true;
    return false;
}

TweenHandle Tweens::Float(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float end,
                          float duration) {
    return Add(std::move(target), std::make_unique<ValueTrack<float>>(std::move(get), std::move(set), end), duration);
}

TweenHandle Tweens::Vector(TweenTarget target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                           const glm::vec3& end, float duration) {
    return Add(std::move(target), std::make_unique<ValueTrack<glm::vec3>>(std::move(get), std::move(set), end),
               duration);
}

TweenHandle Tweens::Rotation(TweenTarget target, std::function<glm::quat()> get, std::function<void(glm::quat)> set,
                             const glm::quat& end, float duration) {
    return Add(std::move(target), std::make_unique<ValueTrack<glm::quat>>(std::move(get), std::move(set), end),
               duration);
}

// The start is read in world space once, and each step writes a world position again.
TweenHandle Tweens::Move(Transform& t, const glm::vec3& end, float duration) {
    return Vector(
        TransformTarget(t), [&t] { return t.position(); }, [&t](glm::vec3 v) { t.SetPosition(v); }, end, duration);
}

TweenHandle Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return Vector(
        TransformTarget(t), [&t] { return t.localPosition; }, [&t](glm::vec3 v) { t.localPosition = v; }, end,
        duration);
}

TweenHandle Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    return Vector(
        TransformTarget(t), [&t] { return t.localScale; }, [&t](glm::vec3 v) { t.localScale = v; }, end, duration);
}

// One number for all three axes: 2 becomes (2, 2, 2).
TweenHandle Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }

TweenHandle Tweens::Rotate(Transform& t, const glm::quat& end, float duration) {
    return Rotation(
        TransformTarget(t), [&t] { return t.rotation(); }, [&t](glm::quat q) { t.SetRotation(q); }, end, duration);
}

TweenHandle Tweens::LocalRotate(Transform& t, const glm::quat& end, float duration) {
    return Rotation(
        TransformTarget(t), [&t] { return t.localRotation; }, [&t](glm::quat q) { t.localRotation = q; }, end,
        duration);
}

// The flag picks world position here; LocalJump passes false to work on localPosition.
TweenHandle Tweens::Jump(Transform& t, const glm::vec3& end, float height, int jumps, float duration) {
    return Add(TransformTarget(t), std::make_unique<JumpTrack>(t, true, end, height, jumps), duration);
}

TweenHandle Tweens::LocalJump(Transform& t, const glm::vec3& end, float height, int jumps, float duration) {
    return Add(TransformTarget(t), std::make_unique<JumpTrack>(t, false, end, height, jumps), duration);
}

} // namespace fw
