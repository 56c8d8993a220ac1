#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// Named states on one or more layers, cross-fades between them, float
// parameters and timed events. Game code drives it by state name; the
// renderer poses a figure from each layer's state, time and fade. Events are
// how an animation reaches game code at the moment it chooses (the swing of
// an attack, the frame a shot leaves).
class Animator : public Component {
public:
    enum class EventTime { Normalized, Seconds };

    struct Event {
        float time = 0.0f;
        EventTime unit = EventTime::Normalized;
        std::function<void()> callback;
    };

    struct State {
        State() = default;
        State(std::string stateName, float seconds, bool looping, std::string speedParam = {})
            : name(std::move(stateName)), length(seconds), loop(looping), speedParameter(std::move(speedParam)) {}

        std::string name;
        // Seconds of one pass at speed 1; a looping state starts a new pass after it.
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        // The float parameter that scales this state's speed; empty for none.
        std::string speedParameter;
        std::vector<Event> events;
    };

    // What one layer is doing now.
    struct LayerState {
        int state = -1;
        float time = 0.0f; // seconds in the current state, scaled by its speeds
        int previous = -1; // the state faded out of, while a fade runs
        float previousTime = 0.0f;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        bool entered = false; // events at time zero fire on the first advance
        uint64_t serial = 0;  // changes with every state entry
    };

    explicit Animator(int layers = 1);

    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Adds a state to one layer, or to every layer with layer -1. The first
    // state of a layer is its entry state, taken on every activation.
    void AddState(const State& state, int layer = -1);
    bool HasState(std::string_view name, int layer = 0) const;
    // Fires `callback` each time the state's time passes `time` (once per
    // pass of a looping state). Events belong to one layer, so a state played
    // on several layers at once calls its game code once.
    bool AddEvent(std::string_view state, float time, std::function<void()> callback,
                  EventTime unit = EventTime::Normalized, int layer = 0);

    // Every call below acts on every layer with layer -1. Entering the state
    // a layer is already in starts it again from its beginning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Fade over a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1);

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return floats_.count(name) != 0; }

    // An empty name when the layer does not exist or has no state.
    const std::string& CurrentState(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const { return CurrentState(layer) == name; }
    float TimeInState(int layer = 0) const;
    // Passes completed plus the fraction of the current one.
    float NormalizedTime(int layer = 0) const;
    // 1 outside a fade; from 0 towards 1 while the current state fades in.
    float FadeWeight(int layer = 0) const;
    const std::string& PreviousState(int layer = 0) const;
    const LayerState* Layer(int layer) const;
    const State* FindState(std::string_view name, int layer = 0) const;

    // A multiplier on every state's speed.
    float speed = 1.0f;

    void OnEnable() override;
    void Update() override;
    // Advances by `dt` seconds; Update calls it with the frame's scaled time.
    void Advance(float dt);

private:
    struct LayerData {
        std::vector<State> states;
        LayerState now;
    };

    int IndexOf(const LayerData& layer, std::string_view name) const;
    void Enter(int layer, std::string_view name, float fadeSeconds, float normalizedTime);
    float StateRate(const State& s) const;
    void AdvanceLayer(int layer, float dt);

    std::vector<LayerData> layers_;
    std::map<std::string, float, std::less<>> floats_;
};

} // namespace fw
