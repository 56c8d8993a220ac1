/*
 * Holds the configuration values and replaces their defaults with those of one fetch per launch.
 * Init registers the defaults and starts Fetch, which reads a file at once or an http source
 * asynchronously; Fetched then filters the JSON into a staging map, and Activate merges that into
 * the live values and copies them to Settings::remote. Reset returns to the state before Init and
 * makes a reply still under way count as stale.
 */
#include "game/services/RemoteConfig.h"

#include "engine/log/Log.h"
#include "game/services/HttpFetch.h"
#include "game/services/Settings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace fw {
namespace {

constexpr double kTimeoutSeconds = 3.0;
constexpr std::size_t kMaxBytes = 64 * 1024;

// This table is also the list of accepted keys, and the type of each default decides which JSON
// type its key takes. The values repeat the initial ones in RemoteSettings, which stay in force
// when nothing is fetched, so the two must be changed together.
const std::array<std::pair<const char*, RemoteConfig::Value>, 10>& Defaults() {
    static const std::array<std::pair<const char*, RemoteConfig::Value>, 10> defaults{{
        {"cf_level_show_rate", 2},
        {"cf_inter_level_show", 0},
        {"cf_inter_time_delay_inter", 10},
        {"cf_reward_video_time_delay_inter", 1},
        {"cf_aoa_time_delay_inter", 1},
        {"cf_inter_time_auto_ingame", 29},
        {"cf_enable_inter_back_popup", false},
        {"cf_enable_aoa_first_open_active", true},
        {"cf_enable_aoa_resume_active", true},
        {"cf_enable_connectnetwork_active", true},
    }};
    return defaults;
}

} // namespace

RemoteConfig& RemoteConfig::Get() {
    static RemoteConfig config;
    return config;
}

void RemoteConfig::Init() {
    // try_emplace leaves existing keys alone, so a second Init does not undo activated values. The
    // defaults must be in place before Fetch: a file source activates within that call, and a key
    // missing then would be copied to the settings as 0 or false.
    for (const auto& [key, value] : Defaults()) values_.try_emplace(key, value);
    isInit = true;
    if (!fetchStarted_) {
        fetchStarted_ = true;
        Fetch();
    }
}

int RemoteConfig::GetInt(const std::string& key) const {
    // A key that is unknown or holds a bool gives 0, not an error.
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
}

bool RemoteConfig::GetBool(const std::string& key) const {
    // A key that is unknown or holds an int gives false.
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

void RemoteConfig::Fetch() {
    const std::string source = Settings::RemoteConfigSource();
    if (source.empty()) return;
    // The launch number is captured so that a reply arriving after Reset, which raises launch_, is
    // dropped instead of changing the next launch's values.
    const int launch = launch_;
    auto take = [this, launch, source](bool ok, const std::string& text) {
        if (launch != launch_) return;
        // On failure text is the error message itself; on success it is the JSON, and Fetched
        // overwrites error before it returns false.
        std::string error = text;
        if (ok && Fetched(text, error)) {
            Activate();
        } else {
            Log::Error("remote configuration from " + source + " not used, the defaults stay: " + error);
        }
    };
    constexpr std::string_view kScheme = "http://";
    if (source.rfind(kScheme, 0) == 0) {
        // The search begins after the scheme, whose own slashes would match otherwise. The host
        // part keeps the scheme and any port; a source with no further slash is used whole as the
        // host, with "/" as the path.
        const size_t slash = source.find('/', kScheme.size());
        const std::string host = source.substr(0, slash);
        const std::string path = slash == std::string::npos ? "/" : source.substr(slash);
        Task<std::string> request = HttpGet(host, path, kTimeoutSeconds, kMaxBytes);
        request.OnComplete([request, take] {
            if (request.Failed())
                take(false, request.Error());
            else
                take(true, request.Result());
        });
        return;
    }
    // Any other source is taken as a file path and read synchronously, so its values are in force
    // when Init returns.
    std::ifstream file(source, std::ios::binary);
    if (!file) {
        take(false, "cannot read the file");
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    take(true, text.str());
}

bool RemoteConfig::Fetched(const std::string& json, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value. A valid array or
    // plain number is refused as well, since keys can only be looked up in an object.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Values staged by an earlier call are dropped, so a key absent from this text cannot be
    // activated from the last one.
    fetched_.clear();
    for (const auto& [key, fallback] : Defaults()) {
        auto it = parsed.find(key);
        if (it == parsed.end()) continue;
        // Nothing is converted: 1 is refused for a bool key, and 2.0 is refused for an int key
        // because it parses as a floating-point number. A refused key is skipped and the rest are
        // still taken.
        const bool wantsBool = std::holds_alternative<bool>(fallback);
        if (wantsBool && it->is_boolean())
            fetched_[key] = it->get<bool>();
        else if (!wantsBool && it->is_number_integer())
            fetched_[key] = it->get<int>();
        else
            Log::Error(std::string("remote configuration: '") + key + "' has the wrong type, its default stays");
    }
    return true;
}

void RemoteConfig::Activate() {
    // Only fetched keys are overwritten; the others keep the value they had.
    for (const auto& [key, value] : fetched_) values_[key] = value;
    CopyToSettings();
}

void RemoteConfig::Reset() {
    values_.clear();
    fetched_.clear();
    isInit = false;
    fetchStarted_ = false;
    ++launch_;
    Settings::remote = {};
}

void RemoteConfig::CopyToSettings() const {
    RemoteSettings& r = Settings::remote;
    r.levelShowRate = GetInt("cf_level_show_rate");
    r.interLevelShow = GetInt("cf_inter_level_show");
    r.interTimeDelayInter = GetInt("cf_inter_time_delay_inter");
    r.rewardVideoTimeDelayInter = GetInt("cf_reward_video_time_delay_inter");
    r.aoaTimeDelayInter = GetInt("cf_aoa_time_delay_inter");
    const int autoInGame = GetInt("cf_inter_time_auto_ingame");
    // Zero or a negative number falls back to 29, while 12 stays 12. Only the copy in the settings
    // is corrected; GetInt still returns the fetched number.
    r.interTimeAutoIngame = autoInGame > 0 ? autoInGame : 29;
    r.enableInterBackPopup = GetBool("cf_enable_inter_back_popup");
    r.enableAoaFirstOpenActive = GetBool("cf_enable_aoa_first_open_active");
    r.enableAoaResumeActive = GetBool("cf_enable_aoa_resume_active");
    r.enableConnectNetworkActive = GetBool("cf_enable_connectnetwork_active");
}

} // namespace fw
