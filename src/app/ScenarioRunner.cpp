/*
 * Plays JSON scenarios against the live game and turns the result into an exit code. The text
 * passes a size check, a shape pass and a full parse, so arguments are checked before anything
 * plays. Play then sets up the harness, preferences and hooks and runs the steps in order, reading
 * values through Evaluate and comparing them with Matches. A failed expectation is counted and
 * play goes on, while a UsageError ends the file with code 2. Preferences, hooks, scenes and time
 * are reached through globals, so files are played one after another.
 */
#include "app/ScenarioRunner.h"

#include "app/Harness.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/Inspect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "game/testing/ScenarioHooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <variant>
#include <vector>

namespace fw {
namespace {

using nlohmann::json;
using Selector = ScenarioSelector;
using Expectation = ScenarioExpectation;
using Step = ScenarioStep;
namespace limits = scenario_limits;

// A file that cannot be used: bad JSON, an unknown word, a name that matches nothing.
struct UsageError {
    std::string message;
};

std::string Where(int step) { return "step " + std::to_string(step); }

// Step 0 stands for the file as a whole and gets no "step N" prefix; real steps count from 1.
[[noreturn]] void Fail(int step, const std::string& what) {
    throw UsageError{step > 0 ? Where(step) + ": " + what : what};
}

// Twelve digits keep the large limits readable in messages: 3.2e9 prints as 3200000000, where the
// stream's default of six would give 3.2e+09.
std::string Number(double v) {
    std::ostringstream s;
    s << std::setprecision(12) << v;
    return s.str();
}

// A first pass over the text that builds nothing: it stops at the first level
// too deep or the first bad token, so the value tree built afterwards is never
// deeper than the limit (copying or comparing one recurses per level), and it
// knows which step it is in, so even bad JSON is reported against its step.
class ShapeCheck : public nlohmann::json_sax<json> {
public:
    std::string error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open('o'); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open('a'); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        // With one level open the key belongs to the top object. Restarting the count here keeps
        // step numbers tied to the array that follows this key.
        if (open_.size() == 1) {
            topWord_ = name;
            step_ = 0;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 9: ..." reads
        // better without the library's bracketed code.
        if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        error = Prefix() + "bad JSON: " + what;
        return false;
    }

private:
    // True anywhere below the top-level "steps" array, however deep, because only the two
    // outermost levels are looked at.
    bool InSteps() const { return open_.size() >= 2 && open_[0] == 'o' && open_[1] == 'a' && topWord_ == "steps"; }
    std::string Prefix() const { return InSteps() && step_ > 0 ? Where(step_) + ": " : ""; }
    // Counts a step only when the value sits directly in the "steps" array. In
    // {"steps":[{"run":1},{"tap":"A"}]} each inner object opens with two levels open and counts,
    // while the 1 and "A" come with three open and do not.
    bool Value() {
        if (open_.size() == 2 && InSteps()) ++step_;
        return true;
    }
    bool Open(char kind) {
        // The container is counted as a value before it is pushed; afterwards the depth would be
        // three and a step object would never be counted. It also lets the depth message below
        // name the step that is just opening.
        Value();
        // Tested before the push, so 64 levels may be open at once and the 65th is refused.
        // Returning false ends the pass with this error.
        if (static_cast<int>(open_.size()) >= limits::kMaxDepth) {
            error = Prefix() + "a value is nested deeper than " + std::to_string(limits::kMaxDepth) + " levels";
            return false;
        }
        open_.push_back(kind);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    std::string open_; // one letter per open object ('o') or array ('a')
    std::string topWord_;
    int step_ = 0;
};

// Turns a selector's text into a kind, name and property. Only the form is checked here; whether
// the name exists depends on the scene and is left to Evaluate.
Selector ParseSelector(const std::string& text, int step) {
    auto split = [&](const std::string& rest, std::initializer_list<const char*> props) {
        // Splitting at the last dot lets names contain dots: "ui:Shop.Buy.text" gives the name
        // "Shop.Buy" and the property "text". A missing name or an unlisted property is refused.
        size_t dot = rest.rfind('.');
        if (dot == std::string::npos || dot == 0) Fail(step, "unknown selector '" + text + "'");
        std::string prop = rest.substr(dot + 1);
        if (std::find_if(props.begin(), props.end(), [&](const char* p) { return prop == p; }) == props.end())
            Fail(step, "unknown selector '" + text + "' (no property '" + prop + "')");
        return std::make_pair(rest.substr(0, dot), prop);
    };
    // Something must follow the prefix, so a bare "pref:" falls through to the unknown selector
    // error rather than becoming an empty name.
    auto prefixed = [&](const char* prefix) { return text.rfind(prefix, 0) == 0 && text.size() > strlen(prefix); };
    Selector s{Selector::Kind::Scene, text, "", ""};
    if (text == "scene") return s;
    if (text == "timeScale") {
        s.kind = Selector::Kind::TimeScale;
        return s;
    }
    if (prefixed("pref:")) {
        s.kind = Selector::Kind::Pref;
        s.name = text.substr(5);
    } else if (prefixed("ui:")) {
        s.kind = Selector::Kind::Ui;
        std::tie(s.name, s.property) = split(text.substr(3), {"active", "text", "fill", "scale"});
    } else if (prefixed("obj:")) {
        s.kind = Selector::Kind::Obj;
        std::tie(s.name, s.property) = split(text.substr(4), {"active", "pos"});
    } else if (prefixed("count:")) {
        s.kind = Selector::Kind::Count;
        s.name = text.substr(6);
    } else if (prefixed("field:")) {
        s.kind = Selector::Kind::Field;
        s.name = text.substr(6);
        if (s.name.find('.') == std::string::npos) Fail(step, "unknown selector '" + text + "' (want Class.field)");
    } else if (prefixed("event:")) {
        s.kind = Selector::Kind::Event;
        s.name = text.substr(6);
    } else {
        Fail(step, "unknown selector '" + text + "'");
    }
    return s;
}

// An empty object is refused, since it would check nothing and still pass. The JSON library keeps
// object keys sorted, so expectations are checked and reported in key order, not in the order
// written.
std::vector<Expectation> ParseExpectations(const json& obj, int step, const char* what) {
    if (!obj.is_object() || obj.empty()) Fail(step, std::string("'") + what + "' wants an object of selectors");
    std::vector<Expectation> out;
    for (auto& [key, value] : obj.items()) out.push_back({ParseSelector(key, step), value});
    return out;
}

// A JSON integer is an int, a number with a fraction or exponent a float, a
// string a string; {"float": N} forces a float.
PrefValue ParsePrefValue(const json& v, const std::string& key, int step) {
    auto asFloat = [&](const json& n) {
        double d = n.get<double>();
        // The range is tested while the value is still a double, because converting one beyond the
        // float range is undefined.
        if (!(std::abs(d) <= std::numeric_limits<float>::max()))
            Fail(step, "pref '" + key + "' is out of the float range");
        return static_cast<float>(d);
    };
    if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number()) return asFloat(v["float"]);
    // The unsigned case must come first: the library's integer test is also true for unsigned
    // values, and one above the int64 range would be misread there. So 5 becomes an int, 5.0 a
    // float, {"float": 5} a float, and 3000000000 is refused.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) Fail(step, "pref '" + key + "' is out of the int range");
        return static_cast<int32_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) Fail(step, "pref '" + key + "' is out of the int range");
        return static_cast<int32_t>(n);
    }
    if (v.is_number_float()) return asFloat(v);
    if (v.is_string()) return v.get<std::string>();
    Fail(step, "pref '" + key + "' wants a number, a string or {\"float\": N}");
}

// A number within [low, high]; the message says which range.
double NumberIn(const json& v, double low, double high, int step, const std::string& what) {
    if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
        Fail(step, what + " from " + Number(low) + " to " + Number(high));
    return v.get<double>();
}

// Checks one step completely, so that RunStep can read its argument without testing the type
// again. The object holds exactly one kind word; "timeout" is the only companion and is accepted
// for "until" alone.
Step ParseStep(const json& obj, int number) {
    if (!obj.is_object() || obj.empty()) Fail(number, "a step is an object such as {\"run\": 1.0}");
    static const std::vector<std::string> kinds = {"load",     "run",   "frames", "press", "tap",  "joystick", "teleport",
                                                   "autoKill", "clock", "until",  "expect", "set", "call"};
    Step s;
    s.number = number;
    for (auto& [key, value] : obj.items()) {
        if (key == "timeout") continue;
        if (std::find(kinds.begin(), kinds.end(), key) == kinds.end()) Fail(number, "unknown step '" + key + "'");
        if (!s.kind.empty()) Fail(number, "one step per object, found '" + s.kind + "' and '" + key + "'");
        s.kind = key;
        s.arg = value;
    }
    // An empty object was refused above, so no kind at this point means "timeout" was the only
    // key.
    if (s.kind.empty()) Fail(number, "unknown step 'timeout' (it belongs to an 'until' step)");
    if (obj.contains("timeout")) {
        if (s.kind != "until") Fail(number, "unknown word 'timeout' in a '" + s.kind + "' step");
        s.timeout = NumberIn(obj["timeout"], 0, limits::kMaxSeconds, number, "'timeout' wants seconds");
    }
    const json& a = s.arg;
    auto wantString = [&] {
        if (!a.is_string() || a.get<std::string>().empty()) Fail(number, "'" + s.kind + "' wants a name");
    };
    auto isPoint = [&](size_t n) {
        return a.is_array() && a.size() == n && std::all_of(a.begin(), a.end(), [](const json& x) { return x.is_number(); });
    };
    if (s.kind == "load" || s.kind == "press" || s.kind == "tap" || s.kind == "call") {
        wantString();
    } else if (s.kind == "run") {
        NumberIn(a, 0, limits::kMaxSeconds, number, "'run' wants seconds");
    } else if (s.kind == "clock") {
        NumberIn(a, -limits::kMaxClockSeconds, limits::kMaxClockSeconds, number, "'clock' wants seconds");
    } else if (s.kind == "frames") {
        // A value too large for int64 reads as negative and is refused by the first test, and the
        // second caps the rest. The cap of 1000000 also means RunStep can read the count as an int
        // without loss.
        if (!a.is_number_integer() || a.get<int64_t>() < 0 || a.get<uint64_t>() > uint64_t(limits::kMaxFrames))
            Fail(number, "'frames' wants a whole number from 0 to " + std::to_string(limits::kMaxFrames));
    } else if (s.kind == "joystick") {
        // Any number is an axis held as far as it goes: the input clamps it, as a device's.
        if (!isPoint(2)) Fail(number, "'joystick' wants [H, V]");
    } else if (s.kind == "teleport") {
        // Three numbers are a point and have their range checked. An array of any other length, or
        // one holding something other than numbers, ends in the error below because it is not a
        // string either.
        if (isPoint(3)) {
            for (auto& x : a)
                NumberIn(x, -limits::kMaxCoordinate, limits::kMaxCoordinate, number, "'teleport' wants coordinates");
        } else if (!(a.is_string() && !a.get<std::string>().empty())) {
            Fail(number, "'teleport' wants a tag or [X, Y, Z]");
        }
    } else if (s.kind == "autoKill") {
        if (!a.is_boolean()) Fail(number, "'autoKill' wants true or false");
    } else if (s.kind == "until" || s.kind == "expect") {
        s.expectations = ParseExpectations(a, number, s.kind.c_str());
    } else if (s.kind == "set") {
        // Works on a copy because the time server entry is no preference and has to be removed
        // before the rest is read as selectors; ParseSelector would reject that word.
        json prefs = a;
        if (a.is_object() && a.contains("setting:timeServer")) {
            const json& answer = a["setting:timeServer"];
            if (!answer.is_string()) Fail(number, "'setting:timeServer' wants a date text or \"fail\"");
            s.timeServer = answer.get<std::string>();
            prefs.erase("setting:timeServer");
        }
        // When the time server was the only entry nothing is left to parse, and ParseExpectations
        // would refuse the empty object. A plain "set" with {} still goes on to that error.
        if (s.timeServer && prefs.empty()) return s;
        s.expectations = ParseExpectations(prefs, number, "set");
        for (auto& e : s.expectations) {
            if (e.selector.kind != Selector::Kind::Pref)
                Fail(number, "'set' writes preferences only, not '" + e.selector.text + "'");
            // The result is dropped; the call is made for its errors, so a bad value is reported
            // before any step plays. RunStep converts the same value again when it writes it.
            ParsePrefValue(e.value, e.selector.name, number);
        }
    }
    return s;
}

// Every word is optional and a missing one keeps the default of its field, such as seed 1. An
// unknown word is an error, so a misspelt key cannot be silently ignored. "name" is checked but
// not stored.
Scenario ParseScenario(const json& doc) {
    if (!doc.is_object()) Fail(0, "a scenario is a JSON object");
    Scenario sc;
    for (auto& [key, value] : doc.items()) {
        if (key == "name") {
            if (!value.is_string()) Fail(0, "'name' wants a text");
        } else if (key == "seed") {
            // The parser marks whole numbers without a minus sign as unsigned, so 7 passes while
            // -1 and 7.0 are refused.
            if (!value.is_number_unsigned()) Fail(0, "'seed' wants a whole number of at least 0");
            sc.seed = value.get<uint64_t>();
        } else if (key == "clock") {
            if (!value.is_string() || !LocalClock::ParseIso(value.get<std::string>()))
                Fail(0, "'clock' wants an ISO date and time such as \"2026-12-22T10:00:00\"");
            sc.clock = value.get<std::string>();
        } else if (key == "prefs") {
            if (!value.is_object()) Fail(0, "'prefs' wants an object");
            // Keys here are bare preference names, unlike in a "set" step, where each one needs
            // the "pref:" prefix.
            for (auto& [k, v] : value.items()) sc.prefs.emplace_back(k, ParsePrefValue(v, k, 0));
        } else if (key == "settings") {
            if (!value.is_object()) Fail(0, "'settings' wants an object");
            for (auto& [k, v] : value.items()) {
                if (k == "ads") {
                    std::string mode = v.is_string() ? v.get<std::string>() : "";
                    if (mode != "reward" && mode != "unavailable" && mode != "closed-early")
                        Fail(0, "setting 'ads' wants \"reward\", \"unavailable\" or \"closed-early\"");
                    sc.ads = mode;
                } else if (k == "timeServer") {
                    if (!v.is_string()) Fail(0, "setting 'timeServer' wants a date text or \"fail\"");
                    sc.timeServer = v.get<std::string>();
                } else {
                    Fail(0, "unknown setting '" + k + "'");
                }
            }
        } else if (key == "steps") {
            if (!value.is_array()) Fail(0, "'steps' wants an array");
            int n = 0;
            // Numbers start at 1, the same count ShapeCheck keeps, so both passes name a step
            // alike.
            for (auto& step : value) sc.steps.push_back(ParseStep(step, ++n));
        } else {
            Fail(0, "unknown word '" + key + "'");
        }
    }
    return sc;
}

} // namespace

// The order matters: the size is checked before any parsing, and the shape before json::parse
// builds a tree, whose depth is then known to be bounded. Both kinds of exception are turned into
// an error text, with no scenario set.
ScenarioParse ParseScenarioText(std::string_view text) {
    if (text.size() > limits::kMaxFileBytes)
        return {std::nullopt, "the file is larger than " + std::to_string(limits::kMaxFileBytes >> 20) +
                                  " MiB; a scenario is a few kilobytes of steps"};
    ShapeCheck shape;
    // Never throws: the checker answers every error by stopping the pass.
    if (!json::sax_parse(text.begin(), text.end(), &shape)) return {std::nullopt, shape.error};
    try {
        return {ParseScenario(json::parse(text.begin(), text.end())), ""};
    } catch (const UsageError& e) {
        return {std::nullopt, e.message};
    } catch (const json::exception& e) {
        return {std::nullopt, std::string("bad JSON: ") + e.what()};
    }
}

namespace {

json PrefToJson(const PrefValue& v) {
    return std::visit([](auto&& x) { return json(x); }, v);
}

// The value a selector shows now, or a UsageError when its name matches nothing.
json Evaluate(const Selector& s, int step) {
    auto& hooks = ScenarioHooks::Get();
    switch (s.kind) {
    case Selector::Kind::Pref: {
        auto v = PlayerPrefs::Store().Get(s.name);
        return v ? PrefToJson(*v) : json(nullptr);
    }
    case Selector::Kind::Ui: {
        if (!hooks.uiProperty) Fail(step, "'" + s.text + "': the UI is not available in this scene");
        auto v = hooks.uiProperty(s.name, s.property);
        if (!v) Fail(step, "'" + s.text + "': no UI element named '" + s.name + "'");
        return *v;
    }
    case Selector::Kind::Obj: {
        GameObject* o = SceneManager::Find(s.name, true);
        if (!o) Fail(step, "'" + s.text + "': no object named '" + s.name + "'");
        // ParseSelector admits only "active" and "pos" for objects, so whatever is not "active"
        // here is the position.
        if (s.property == "active") return o->activeInHierarchy();
        glm::vec3 p = o->transform.position();
        return json::array({p.x, p.y, p.z});
    }
    case Selector::Kind::Count:
        return SceneManager::CountActiveWithTag(s.name);
    case Selector::Kind::Field: {
        auto v = Inspect::ReadField(s.name);
        if (!v) Fail(step, "'" + s.text + "': no field '" + s.name + "' in this scene");
        return *v;
    }
    case Selector::Kind::Event:
        if (!hooks.eventCount) Fail(step, "'" + s.text + "': analytics is not available in this scene");
        return hooks.eventCount(s.name);
    case Selector::Kind::Scene:
        return SceneManager::GetActiveScene().name();
    case Selector::Kind::TimeScale:
        return Time::timeScale;
    }
    // Each listed kind has returned or thrown by now; a new kind without its own case would end
    // here and read as null.
    return nullptr;
}

// The expected value's type picks the rule, and types are not converted: true does not match 1,
// though 3 matches 3.0 because both are numbers. A lone number may differ by 0.0001, which absorbs
// float rounding, as when a stored 0.1f reads back as 0.100000001.
bool Matches(const json& expected, const json& found) {
    if (expected.is_null()) return found.is_null();
    if (expected.is_boolean()) return found.is_boolean() && expected.get<bool>() == found.get<bool>();
    if (expected.is_number())
        return found.is_number() && std::abs(expected.get<double>() - found.get<double>()) <= 0.0001;
    if (expected.is_string()) return found.is_string() && expected == found;
    if (expected.is_array()) {
        if (!found.is_array() || found.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            // Numbers inside an array get the wider tolerance of 0.01, which suits positions:
            // 1.005 matches 1 here but would fail as a lone value. Other elements, nested arrays
            // included, go through Matches again.
            if (expected[i].is_number() && found[i].is_number()) {
                if (std::abs(expected[i].get<double>() - found[i].get<double>()) > 0.01) return false;
            } else if (!Matches(expected[i], found[i])) {
                return false;
            }
        }
        return true;
    }
    return expected == found;
}

std::string Show(const json& v) { return v.is_null() ? "absent" : v.dump(); }

// One playthrough of one scenario. It keeps references to the scenario and the output stream, so
// both must outlive it.
class Play {
public:
    Play(const Scenario& sc, std::ostream& out) : sc_(sc), out_(out), harness_(Options(sc)) {
        // The starting preferences are written once the harness exists and before any step runs,
        // so the first scene loaded by a step can already find them.
        for (auto& [key, value] : sc.prefs) PlayerPrefs::Store().Set(key, value);
        PlayerPrefs::Save();
        auto& hooks = ScenarioHooks::Get();
        // Assigned even when the scenario names no value, so a setting from an earlier file of the
        // same folder does not carry over.
        hooks.adsMode = sc.ads;
        hooks.timeServerAnswer = sc.timeServer;
    }

    void Run() {
        for (auto& step : sc_.steps) RunStep(step);
    }

    // Counts expectations that were evaluated and compared, from both "expect" and "until" steps;
    // `failed` is the part of them that did not match.
    int total = 0;
    int failed = 0;

private:
    static Harness::Options Options(const Scenario& sc) { return {sc.seed, sc.clock}; }

    // Argument types and ranges were settled by ParseStep, so what can fail here depends on the
    // live game: a scene, object, button or hook that is not there. Press, tap and call run one
    // frame afterwards so the next step sees a game that has moved on; joystick, autoKill, clock
    // and set run none themselves.
    void RunStep(const Step& s) {
        auto& hooks = ScenarioHooks::Get();
        const json& a = s.arg;
        const int n = s.number;
        if (s.kind == "load") {
            std::string name = a.get<std::string>();
            if (!SceneManager::IsRegistered(name)) Fail(n, "unknown scene '" + name + "'");
            if (!harness_.Load(name)) Fail(n, "scene '" + name + "' did not start");
        } else if (s.kind == "run") {
            harness_.RunSeconds(a.get<double>());
        } else if (s.kind == "frames") {
            harness_.Frames(a.get<int>());
        } else if (s.kind == "press") {
            if (!hooks.pressButton) Fail(n, "'press': the UI is not available in this scene");
            if (!hooks.pressButton(a.get<std::string>()))
                Fail(n, "'press': no active button named '" + a.get<std::string>() + "'");
            harness_.Frame();
        } else if (s.kind == "tap") {
            GameObject* target = SceneManager::FindWithTag(a.get<std::string>());
            if (!target) Fail(n, "'tap': no active object tagged '" + a.get<std::string>() + "'");
            if (!hooks.tapWorld) Fail(n, "'tap': world buttons are not available in this scene");
            if (!hooks.tapWorld(target->transform.position()))
                Fail(n, "'tap': nothing took the tap on '" + a.get<std::string>() + "'");
            harness_.Frame();
        } else if (s.kind == "joystick") {
            harness_.HoldJoystick({a[0].get<float>(), a[1].get<float>()});
        } else if (s.kind == "teleport") {
            glm::vec3 point;
            if (a.is_string()) {
                GameObject* target = SceneManager::FindWithTag(a.get<std::string>());
                if (!target) Fail(n, "'teleport': no active object tagged '" + a.get<std::string>() + "'");
                point = target->transform.position();
            } else {
                point = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
            }
            if (!hooks.teleportPlayer || !hooks.teleportPlayer(point))
                Fail(n, "'teleport': the player character is not available in this scene");
            harness_.PhysicsStep();
        } else if (s.kind == "autoKill") {
            // Only switching it on needs the hook; false is accepted in a scene without enemies.
            if (a.get<bool>() && !hooks.killAllEnemies) Fail(n, "'autoKill': enemies are not available in this scene");
            harness_.SetAutoKill(a.get<bool>());
        } else if (s.kind == "clock") {
            LocalClock::Advance(a.get<double>());
        } else if (s.kind == "until") {
            RunUntil(s);
        } else if (s.kind == "expect") {
            // A name that matches nothing throws from Evaluate and ends the scenario, while a
            // wrong value is only counted and the remaining expectations are still checked.
            for (auto& e : s.expectations) Check(n, e, Evaluate(e.selector, n));
        } else if (s.kind == "set") {
            // A "set" that does not mention the time server leaves the earlier answer in force.
            if (s.timeServer) hooks.timeServerAnswer = s.timeServer;
            for (auto& e : s.expectations) PlayerPrefs::Store().Set(e.selector.name, ParsePrefValue(e.value, "", n));
            PlayerPrefs::Save();
        } else if (s.kind == "call") {
            if (!Inspect::Call(a.get<std::string>())) Fail(n, "'call': no operation '" + a.get<std::string>() + "'");
            harness_.Frame();
        }
    }

    // A name that matches nothing may come to exist while frames run (an
    // object made by a spawn), so it only counts as an error at the timeout.
    bool Holds(const Expectation& e, int step, std::optional<UsageError>& error) {
        try {
            error.reset();
            return Matches(e.value, Evaluate(e.selector, step));
        } catch (const UsageError& u) {
            error = u;
            return false;
        }
    }

    void RunUntil(const Step& s) {
        double passed = 0;
        std::optional<UsageError> error;
        auto allHold = [&] {
            for (auto& e : s.expectations)
                if (!Holds(e, s.number, error)) return false;
            return true;
        };
        // The conditions are tested before the first frame, so a step that already holds runs no
        // frames, and a timeout of 0 tests once without waiting.
        while (!allHold() && passed < s.timeout) {
            // Read before the frame, which may itself pause or resume the game. A paused frame is
            // charged by unscaled time, because scaled time stands still then and the timeout
            // would never be reached.
            bool paused = Time::timeScale <= 0;
            harness_.Frame();
            passed += paused ? Time::unscaledDeltaTime : Time::deltaTime;
        }
        // The loop stops at the first condition that does not hold, so each one is evaluated again
        // here, after success as well as timeout. A name still unmatched becomes a usage error;
        // everything else goes through Check, so an "until" with two conditions adds two to the
        // total.
        for (auto& e : s.expectations) {
            if (!Holds(e, s.number, error) && error) throw *error;
            Check(s.number, e, Evaluate(e.selector, s.number));
        }
    }

    // Passing expectations are silent; each failure prints one line, such as "step 4: count:Enemy
    // expected 0, found 2".
    void Check(int step, const Expectation& e, const json& found) {
        ++total;
        if (Matches(e.value, found)) return;
        ++failed;
        out_ << Where(step) << ": " << e.selector.text << " expected " << Show(e.value) << ", found " << Show(found)
             << "\n";
    }

    const Scenario& sc_;
    std::ostream& out_;
    Harness harness_;
};

// The counts mean something for codes 0 and 1 only; code 2 carries zeros.
struct FileOutcome {
    int exitCode = 0;
    int failed = 0;
    int total = 0;
};

FileOutcome PlayFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot read the file\n";
        return {2, 0, 0};
    }
    // One byte past the limit is enough to refuse the file without holding it all.
    std::string text(limits::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was really read. A larger file leaves 4194305 bytes, one over the
    // limit, so ParseScenarioText refuses it with its own message.
    text.resize(static_cast<size_t>(in.gcount()));
    ScenarioParse parsed = ParseScenarioText(text);
    if (!parsed.scenario) {
        err << path << ": " << parsed.error << "\n";
        return {2, 0, 0};
    }
    try {
        // `parsed` owns the scenario and lives longer than `play`. Leaving the try block, by
        // return or by exception, destroys the harness before the caller starts another file.
        Play play(*parsed.scenario, out);
        play.Run();
        return {play.failed ? 1 : 0, play.failed, play.total};
    } catch (const UsageError& e) {
        // Counts gathered before the error are dropped, though lines for expectations that had
        // already failed remain in `out`.
        err << path << ": " << e.message << "\n";
        return {2, 0, 0};
    }
}

} // namespace

// Prints a verdict for codes 0 and 1 only, as PlayFile has already explained a code 2 on `err`.
int RunScenarioFile(const std::string& path, std::ostream& out, std::ostream& err) {
    FileOutcome r = PlayFile(path, out, err);
    if (r.exitCode == 0) out << "scenario ok\n";
    if (r.exitCode == 1) out << "scenario failed: " << r.failed << " of " << r.total << " expectations\n";
    return r.exitCode;
}

int RunScenarioPath(const std::string& path, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path that does not exist is not a directory either, so it goes on to RunScenarioFile,
    // which reports that it cannot be read.
    if (!fs::is_directory(path, ec)) return RunScenarioFile(path, out, err);
    std::vector<fs::path> files;
    // Looks at the folder itself, not at its subfolders. The iterator promises no order, hence the
    // sort below.
    for (auto& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int passed = 0, failedFiles = 0, worst = 0;
    for (auto& f : files) {
        FileOutcome r = PlayFile(f.string(), out, err);
        std::string name = f.filename().string();
        if (r.exitCode == 0) {
            ++passed;
            out << "ok     " << name << "\n";
        } else {
            ++failedFiles;
            if (r.exitCode == 1)
                out << "failed " << name << ": " << r.failed << " of " << r.total << " expectations\n";
            else
                out << "error  " << name << "\n";
        }
        // Codes grow with severity, so the largest one speaks for the folder: outcomes 0, 2 and 1
        // give 2. The summary counts both 1 and 2 as failed, and a folder without scenarios gives
        // "0 passed, 0 failed" and code 0.
        worst = std::max(worst, r.exitCode);
    }
    out << passed << " passed, " << failedFiles << " failed\n";
    return worst;
}

} // namespace fw
