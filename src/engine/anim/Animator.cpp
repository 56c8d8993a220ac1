/*
 * Plays named, timed states on independent layers and fires callbacks as a layer's clock passes
 * their times. Play and both cross-fades go through Enter, which switches the layer at once and
 * keeps the old state only as the fading previous one; Update then moves the clocks by
 * Time::deltaTime. Nothing is blended here: the names, times and FadeWeight are there to be read.
 * Each layer's serial counts its entries, so the firing of events notices when a callback has
 * changed the state. A state must be added before it can be played or given events.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

// A state shorter than this would make a looping state fire its events
// without bound in one frame.
constexpr float kMinLength = 1e-3f;

// Static, so the name getters can return a reference even when there is no state.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

} // namespace

Animator::Animator(int layers) : layers_(static_cast<size_t>(std::max(1, layers))) {}

void Animator::AddState(const State& state, int layer) {
    State s = state;
    // A length above zero also keeps NormalizedTime and the loop count from dividing by zero.
    s.length = std::max(kMinLength, s.length);
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        auto& states = layers_[i].states;
        int existing = IndexOf(layers_[i], s.name);
        // Replaced in place, so the indices held by the current and fading states stay valid;
        // events added to the old entry go with it.
        if (existing >= 0)
            states[existing] = s;
        else
            states.push_back(s);
        // The first state added becomes current without an Enter, so a layer with states has one
        // to play.
        if (layers_[i].now.state < 0) layers_[i].now.state = 0;
    }
}

int Animator::IndexOf(const LayerData& layer, std::string_view name) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view name, int layer) const { return FindState(name, layer) != nullptr; }

const Animator::State* Animator::FindState(std::string_view name, int layer) const {
    if (layer < 0 || layer >= layerCount()) return nullptr;
    int i = IndexOf(layers_[layer], name);
    return i < 0 ? nullptr : &layers_[layer].states[i];
}

bool Animator::AddEvent(std::string_view state, float time, std::function<void()> callback, EventTime unit,
                        int layer) {
    if (layer < 0 || layer >= layerCount()) return false;
    int i = IndexOf(layers_[layer], state);
    if (i < 0) {
        Log::Error("Animator: no state \"" + std::string(state) + "\" for an event on layer " +
                   std::to_string(layer));
        return false;
    }
    // The time is stored in its own unit and turned into seconds only when the layer advances.
    layers_[layer].states[i].events.push_back({time, unit, std::move(callback)});
    return true;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// A negative layer means all of them. Starting a 2 s state at 0.5 sets its clock to 1 s.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    for (int i = 0; i < layerCount(); ++i)
        if (layer < 0 || i == layer) Enter(i, state, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer) {
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        const LayerState& now = layers_[i].now;
        float length = now.state >= 0 ? layers_[i].states[now.state].length : 0.0f;
        // The fade is a fraction of the state being left, not the one entered: 0.25 out of a 2 s
        // state fades for 0.5 s.
        Enter(i, state, normalizedDuration * length, 0.0f);
    }
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer) {
    for (int i = 0; i < layerCount(); ++i)
        if (layer < 0 || i == layer) Enter(i, state, seconds, 0.0f);
}

// An unknown name is logged and leaves the layer as it was; naming the current state restarts it.
void Animator::Enter(int layer, std::string_view name, float fadeSeconds, float normalizedTime) {
    LayerData& data = layers_[layer];
    int index = IndexOf(data, name);
    if (index < 0) {
        std::string owner = gameObject() ? gameObject()->name : std::string("?");
        Log::Error("Animator on " + owner + ": no state \"" + std::string(name) + "\" on layer " +
                   std::to_string(layer));
        return;
    }
    LayerState& now = data.now;
    if (fadeSeconds > 0.0f && now.state >= 0) {
        // A fade begun during another drops the older state, since only one previous state is
        // kept.
        now.previous = now.state;
        now.previousTime = now.time;
        now.fadeDuration = fadeSeconds;
        now.fadeElapsed = 0.0f;
    } else {
        now.previous = -1;
        now.fadeDuration = 0.0f;
        now.fadeElapsed = 0.0f;
    }
    now.state = index;
    now.time = normalizedTime * data.states[index].length;
    now.entered = false;
    ++now.serial;
}

const std::string& Animator::CurrentState(int layer) const {
    const LayerState* now = Layer(layer);
    if (!now || now->state < 0) return Empty();
    return layers_[layer].states[now->state].name;
}

const std::string& Animator::PreviousState(int layer) const {
    const LayerState* now = Layer(layer);
    if (!now || now->previous < 0) return Empty();
    return layers_[layer].states[now->previous].name;
}

const Animator::LayerState* Animator::Layer(int layer) const {
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return &layers_[layer].now;
}

float Animator::TimeInState(int layer) const {
    const LayerState* now = Layer(layer);
    return now ? now->time : 0.0f;
}

float Animator::NormalizedTime(int layer) const {
    const LayerState* now = Layer(layer);
    if (!now || now->state < 0) return 0.0f;
    return now->time / layers_[layer].states[now->state].length;
}

// Weight of the current state: 0.1 s into a 0.4 s fade gives 0.25, and without a fade it is 1.
float Animator::FadeWeight(int layer) const {
    const LayerState* now = Layer(layer);
    if (!now || now->previous < 0 || now->fadeDuration <= 0.0f) return 1.0f;
    return std::min(1.0f, now->fadeElapsed / now->fadeDuration);
}

float Animator::StateRate(const State& s) const {
    float rate = speed * s.speed;
    // A parameter that was never set is skipped; GetFloat would give 0 and freeze the state.
    if (!s.speedParameter.empty() && HasParameter(s.speedParameter)) rate *= GetFloat(s.speedParameter);
    return rate;
}

void Animator::OnEnable() {
    for (int i = 0; i < layerCount(); ++i) {
        // The serial carries on through the reset, so a callback that switches the object off and
        // on again still ends its pass.
        layers_[i].now = LayerState{.serial = layers_[i].now.serial + 1};
        if (!layers_[i].states.empty()) layers_[i].now.state = 0;
    }
}

void Animator::Update() { Advance(Time::deltaTime); }

void Animator::Advance(float dt) {
    for (int i = 0; i < layerCount(); ++i) {
        // Checked before each layer, because a callback on an earlier one may have disabled the
        // animator.
        if (!isActiveAndEnabled()) return;
        AdvanceLayer(i, dt);
    }
}

void Animator::AdvanceLayer(int layer, float dt) {
    LayerData& data = layers_[layer];
    LayerState& now = data.now;
    if (now.state < 0) return;

    if (now.previous >= 0) {
        now.previousTime += dt * StateRate(data.states[now.previous]);
        // The fade runs on plain dt, whatever the states' speeds; the state being left keeps
        // moving but fires no events.
        now.fadeElapsed += dt;
        if (now.fadeElapsed >= now.fadeDuration) now.previous = -1;
    }

    const State& state = data.states[now.state];
    float from = now.time;
    float to = from + dt * StateRate(state);
    bool inclusive = !now.entered;
    // Stored before any callback runs, so a state entered by a callback keeps its own start time.
    now.time = to;
    now.entered = true;
    // A clock running backwards fires nothing.
    if (state.events.empty() || to < from) return;

    // Collected first: a callback may change this layer's state or add events.
    struct Due {
        float at;
        std::function<void()> callback;
    };
    std::vector<Due> due;
    // The start counts only on the first advance after entering; later the previous step has
    // already covered it, so an event on the boundary fires once.
    auto passed = [&](float at) { return (inclusive ? at >= from : at > from) && at <= to; };
    for (const Event& e : state.events) {
        float at = e.unit == EventTime::Normalized ? e.time * state.length : e.time;
        if (!state.loop) {
            if (passed(at)) due.push_back({at, e.callback});
            continue;
        }
        // Starts at the last pass whose event is not after the old time. With length 2, an event
        // at 0.5 and a step from 2.4 to 4.6, k starts at 0, where 0.5 is rejected, then 2.5 and
        // 4.5 fire.
        float firstPass = std::floor((from - at) / state.length);
        for (float k = std::max(0.0f, firstPass); k * state.length + at <= to; k += 1.0f)
            if (passed(k * state.length + at)) due.push_back({k * state.length + at, e.callback});
    }
    // Stable, so events due at the same moment fire in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });

    uint64_t serial = now.serial;
    for (const Due& d : due) {
        if (d.callback) d.callback();
        // The event left the state or switched the object off: the rest of this pass no longer happens.
        if (layers_[layer].now.serial != serial || !isActiveAndEnabled()) return;
    }
}

} // namespace fw
