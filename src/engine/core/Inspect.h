#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// Named values and operations that components expose to scenarios, tests and
// the bot ("EnemySpawnManager.AmountEnemy", "Config.currLevel"). A component
// registers in Awake through an InspectRegistrations member, so its names
// vanish with it.
class Inspect {
public:
    using Getter = std::function<nlohmann::json()>;
    using Operation = std::function<void()>;

    static int RegisterField(const std::string& name, Getter getter);
    static int RegisterCall(const std::string& name, Operation op);
    static void Unregister(int id);

    // The newest registration of a name wins, so a fresh scene's manager
    // shadows one that is still being torn down.
    static std::optional<nlohmann::json> ReadField(const std::string& name);
    static bool Call(const std::string& name);
    static bool HasField(const std::string& name);
    static bool HasCall(const std::string& name);
};

class InspectRegistrations {
public:
    InspectRegistrations() = default;
    ~InspectRegistrations() { Clear(); }
    InspectRegistrations(const InspectRegistrations&) = delete;
    InspectRegistrations& operator=(const InspectRegistrations&) = delete;

    void Field(const std::string& name, Inspect::Getter getter) {
        ids_.push_back(Inspect::RegisterField(name, std::move(getter)));
    }
    void Call(const std::string& name, Inspect::Operation op) {
        ids_.push_back(Inspect::RegisterCall(name, std::move(op)));
    }
    void Clear() {
        for (int id : ids_) Inspect::Unregister(id);
        ids_.clear();
    }

private:
    std::vector<int> ids_;
};

} // namespace fw
