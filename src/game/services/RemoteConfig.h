#pragma once

#include <map>
#include <string>
#include <variant>

namespace fw {

// The remote configuration: ten registered defaults, one fetch per launch from the
// JSON file or http:// URL named by the setting `remote_config` (none by default),
// then the fetched values are activated and copied into Settings::remote. A source
// that cannot be read or does not parse keeps the defaults, with a logged error.
class RemoteConfig {
public:
    using Value = std::variant<int, bool>;

    static RemoteConfig& Get();

    bool isInit = false;

    // Registers the defaults and fetches; the launch's one fetch, so a second call only
    // registers the defaults again.
    void Init();
    // What would be in force now: activated values over the defaults.
    int GetInt(const std::string& key) const;
    bool GetBool(const std::string& key) const;
    // Takes fetched JSON text: the known keys of the right type become the fetched
    // values. False (values untouched) when the text is not a JSON object.
    bool Fetched(const std::string& json, std::string& error);
    void Activate();
    // Starts the next launch: defaults only, nothing fetched.
    void Reset();

private:
    void Fetch();
    void CopyToSettings() const;

    std::map<std::string, Value> values_;
    std::map<std::string, Value> fetched_;
    bool fetchStarted_ = false;
    int launch_ = 0;
};

} // namespace fw
