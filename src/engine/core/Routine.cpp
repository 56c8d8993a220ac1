/*
 * Runs coroutines that wait across frames. Each co_await stores a wait in the promise through
 * await_transform, and the three phases resume the routines whose wait has been met. Stopping or
 * finishing only marks an entry dead; Compact frees it once no phase or first run is under way, so
 * a routine may start or stop others, or itself, in the middle of a pass. The one shared scheduler
 * has no lock, so calls must come from a single thread.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <unordered_map>
#include <vector>

namespace fw {
namespace {

using Handle = std::coroutine_handle<Routine::promise_type>;

struct Entry {
    Handle handle;
    // DestroyEntry lowers routineCount_ through this pointer, so a component must outlive its
    // entries.
    Component* owner = nullptr;
    uint64_t id = 0;
    bool dead = false;
    bool running = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<uint64_t, Entry*> byId;
    uint64_t nextId = 1;
    // A depth, not a flag: a Start inside a phase raises it from 1 to 2, and entries stay
    // allocated until it is back at 0.
    int iterating = 0;
};

// Never freed: scenes torn down by exit-time destructors still stop their
// components' routines, after every other static is gone.
Scheduler& S() {
    static Scheduler* s = new Scheduler;
    return *s;
}

void DestroyEntry(Entry& e) {
    if (e.handle) {
        auto h = e.handle;
        e.handle = nullptr;
        h.destroy();
    }
    if (e.owner) e.owner->routineCount_--;
    e.owner = nullptr;
}

void Compact() {
    auto& s = S();
    if (s.iterating) return;
    // Dead entries leave the list before any frame is destroyed, so nested calls see a consistent
    // list. With A, dead B and C, C moves to slot 1 and the size becomes 2, which keeps the start
    // order.
    std::vector<std::unique_ptr<Entry>> dead;
    size_t w = 0;
    for (size_t r = 0; r < s.entries.size(); ++r) {
        if (s.entries[r]->dead) {
            dead.push_back(std::move(s.entries[r]));
        } else {
            if (w != r) s.entries[w] = std::move(s.entries[r]);
            ++w;
        }
    }
    s.entries.resize(w);
    // Destroying frames runs destructors of locals, which may stop or start other routines.
    for (auto& e : dead) {
        s.byId.erase(e->id);
        DestroyEntry(*e);
    }
}

void Resume(Entry& e) {
    e.running = true;
    e.handle.promise().kind = WaitKind::None;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) e.dead = true;
}

// A wait set in frame 10 passes at frame 11 at the earliest. For Until this only sets
// fromPredicate and leaves the test to RunUpdatePhase; end-of-frame and fixed waits fall to the
// default, as their own phases handle them.
bool Ready(const Routine::promise_type& p, bool& fromPredicate) {
    fromPredicate = false;
    if (Time::frameCount <= p.frame) return false;
    switch (p.kind) {
    case WaitKind::Scaled:
        return Time::time + 1e-9 >= p.until;
    case WaitKind::Realtime:
        return Time::realtimeSinceStartup + 1e-9 >= p.until;
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Until:
        fromPredicate = true;
        return true;
    default:
        return false;
    }
}

template <class Pick> void RunPhase(Pick pick) {
    auto& s = S();
    s.iterating++;
    // Taken once, so routines started during the pass, which have already run to their first wait,
    // are left for the next one.
    size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = s.entries[i].get();
        if (e->dead || e->running) continue;
        if (pick(e->handle.promise())) Resume(*e);
    }
    s.iterating--;
    Compact();
}

} // namespace

// Rethrows to tell exception types apart, then returns, which takes the coroutine to its final
// suspend. Resume then marks it dead, and the error does not reach the scheduler.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Warn(std::string("routine ended: ") + e.what());
    } catch (...) {
        Log::Warn("routine ended by an unknown error");
    }
}

void Routine::promise_type::SetWait(WaitKind k, double u) {
    kind = k;
    until = u;
    frame = Time::frameCount;
    predicate = nullptr;
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Wait w) {
    // Zero or less still waits for the next frame rather than continuing at once.
    if (w.seconds <= 0)
        SetWait(WaitKind::NextFrame, 0);
    else
        SetWait(WaitKind::Scaled, Time::time + w.seconds);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitRealtime w) {
    if (w.seconds <= 0)
        SetWait(WaitKind::NextFrame, 0);
    else
        SetWait(WaitKind::Realtime, Time::realtimeSinceStartup + w.seconds);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    SetWait(WaitKind::NextFrame, 0);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(EndOfFrame) {
    SetWait(WaitKind::EndOfFrame, 0);
    // The end-of-frame phase of this same frame resumes it.
    frame = Time::frameCount - 1;
    return {};
}

// The fixed phase does not compare frames, so several fixed steps in one frame can each resume the
// routine.
Routine::promise_type::Suspend Routine::promise_type::await_transform(FixedStep) {
    SetWait(WaitKind::FixedStep, 0);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    // Already true means no suspension. An empty predicate never passes, so that routine waits
    // until it is stopped.
    if (w.predicate && w.predicate()) return {true};
    SetWait(WaitKind::Until, 0);
    predicate = std::move(w.predicate);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(RoutineHandle h) {
    if (!Routines::IsRunning(h)) return {true};
    SetWait(WaitKind::Until, 0);
    predicate = [h] { return !Routines::IsRunning(h); };
    return {};
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    auto& s = S();
    auto e = std::make_unique<Entry>();
    e->handle = routine.Release();
    e->owner = owner;
    e->id = s.nextId++;
    if (owner) owner->routineCount_++;
    Entry* raw = e.get();
    s.byId[raw->id] = raw;
    s.entries.push_back(std::move(e));
    RoutineHandle handle{raw->id};
    // Like any call, a routine runs at once up to its first wait.
    s.iterating++;
    Resume(*raw);
    s.iterating--;
    // Read before Compact, which may free raw.
    bool finished = raw->dead;
    Compact();
    return finished ? RoutineHandle{} : handle;
}

// Outside a pass the frame is destroyed before this returns. Within one, a routine that stops
// itself runs on to its next wait and is not resumed. Unknown ids are ignored.
void Routines::Stop(RoutineHandle handle) {
    auto& s = S();
    auto it = s.byId.find(handle.id);
    if (it == s.byId.end()) return;
    it->second->dead = true;
    Compact();
}

void Routines::StopAll(Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (auto& e : S().entries)
        if (e->owner == owner) e->dead = true;
    Compact();
}

bool Routines::IsRunning(RoutineHandle handle) {
    auto& s = S();
    auto it = s.byId.find(handle.id);
    return it != s.byId.end() && !it->second->dead;
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& e : S().entries)
        if (!e->dead) ++n;
    return n;
}

void Routines::RunUpdatePhase() {
    RunPhase([](Routine::promise_type& p) {
        bool fromPredicate = false;
        if (!Ready(p, fromPredicate)) return false;
        return !fromPredicate || (p.predicate && p.predicate());
    });
}

void Routines::RunEndOfFramePhase() {
    RunPhase([](Routine::promise_type& p) { return p.kind == WaitKind::EndOfFrame && Time::frameCount > p.frame; });
}

void Routines::RunFixedPhase() {
    RunPhase([](Routine::promise_type& p) { return p.kind == WaitKind::FixedStep; });
}

void Routines::Clear() {
    auto& s = S();
    for (auto& e : s.entries) e->dead = true;
    Compact();
}

} // namespace fw
