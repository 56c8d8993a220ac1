/*
 * Holds one process-wide table of named getters and operations, keyed by a rising id. Lookups walk
 * it from the highest id down, so the latest registration is met first, and removing it uncovers
 * the older one.
 */
#include "engine/core/Inspect.h"

#include <map>

namespace fw {
namespace {

struct Entry {
    std::string name;
    Inspect::Getter getter;
    Inspect::Operation op;
};

std::map<int, Entry>& Entries() {
    static std::map<int, Entry> entries;
    return entries;
}

// Ids only count up, so a stale id cannot remove a later entry.
int nextId = 1;

const Entry* Newest(const std::string& name, bool wantField) {
    auto& e = Entries();
    for (auto it = e.rbegin(); it != e.rend(); ++it) {
        if (it->second.name != name) continue;
        // A field and a call may share a name: an entry of the other kind, or one with an empty
        // function, is passed over.
        if (wantField ? static_cast<bool>(it->second.getter) : static_cast<bool>(it->second.op)) return &it->second;
    }
    return nullptr;
}

} // namespace

int Inspect::RegisterField(const std::string& name, Getter getter) {
    int id = nextId++;
    Entries()[id] = Entry{name, std::move(getter), nullptr};
    return id;
}

int Inspect::RegisterCall(const std::string& name, Operation op) {
    int id = nextId++;
    Entries()[id] = Entry{name, nullptr, std::move(op)};
    return id;
}

void Inspect::Unregister(int id) { Entries().erase(id); }

std::optional<nlohmann::json> Inspect::ReadField(const std::string& name) {
    if (const Entry* e = Newest(name, true)) return e->getter();
    return std::nullopt;
}

bool Inspect::Call(const std::string& name) {
    const Entry* e = Newest(name, false);
    if (!e) return false;
    auto op = e->op; // the operation may unregister itself
    op();
    return true;
}

bool Inspect::HasField(const std::string& name) { return Newest(name, true) != nullptr; }

bool Inspect::HasCall(const std::string& name) { return Newest(name, false) != nullptr; }

} // namespace fw
