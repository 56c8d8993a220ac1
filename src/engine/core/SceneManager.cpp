/*
 * Keeps one active scene that loads replace and one persistent scene whose objects survive them.
 * LoadScene and the asynchronous loads only record a name in pendingLoad; ProcessPendingLoad later
 * destroys the active scene and builds the new one with its registered builder. All of it shares
 * the single State.
 */
#include "engine/core/SceneManager.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <map>

namespace fw {
namespace {

struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
};

State& St() {
    static State s;
    return s;
}

// Progress goes 0, 0.3, 0.6, 0.9, so a load can activate on the third AdvanceAsyncLoads at the
// earliest.
constexpr float kAsyncStep = 0.3f;

} // namespace

void SceneManager::Register(const std::string& name, Builder builder) { St().builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return St().builders.count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [name, b] : St().builders) out.push_back(name);
    return out;
}

Scene& SceneManager::GetActiveScene() {
    auto& s = St();
    if (!s.active) s.active = std::make_unique<Scene>("Empty");
    return *s.active;
}

Scene& SceneManager::PersistentScene() {
    auto& s = St();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.persistent;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("unknown scene: " + name);
        return false;
    }
    // A later request overwrites an earlier one still waiting.
    St().pendingLoad = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!IsRegistered(name)) {
        Log::Error("unknown scene: " + name);
        // Reported as done, so a caller waiting on it is not held up; progress stays 0.
        op->isDone = true;
        return op;
    }
    St().asyncOps.push_back(op);
    return op;
}

bool SceneManager::HasPendingLoad() {
    auto& s = St();
    return !s.pendingLoad.empty() ||
           std::any_of(s.asyncOps.begin(), s.asyncOps.end(), [](auto& op) { return op->allowSceneActivation; });
}

// Climbs to the root first, so keeping a child keeps its whole tree.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    if (object->scene() == &PersistentScene()) return;
    object->scene()->TransferTo(object, PersistentScene());
}

GameObject* SceneManager::Find(std::string_view name, bool includeInactive) {
    if (auto* o = GetActiveScene().Find(name, includeInactive)) return o;
    return PersistentScene().Find(name, includeInactive);
}

GameObject* SceneManager::FindWithTag(std::string_view tag) {
    if (auto* o = GetActiveScene().FindWithTag(tag)) return o;
    return PersistentScene().FindWithTag(tag);
}

int SceneManager::CountActiveWithTag(std::string_view tag) {
    return GetActiveScene().CountActiveWithTag(tag) + PersistentScene().CountActiveWithTag(tag);
}

void SceneManager::AdvanceAsyncLoads() {
    auto& s = St();
    for (auto& op : s.asyncOps) {
        if (op->progress < 0.9f) op->progress = std::min(0.9f, op->progress + kAsyncStep);
        // One load at a time: a request already waiting wins, and this operation stays at 0.9 and
        // tries again on the next call.
        if (op->progress >= 0.9f && op->allowSceneActivation && s.pendingLoad.empty()) s.pendingLoad = op->sceneName;
    }
}

void SceneManager::ProcessPendingLoad() {
    auto& s = St();
    if (s.pendingLoad.empty()) return;
    // Taken out first, so a LoadScene made by a callback or the builder during the swap is kept
    // for the next call.
    std::string name = std::move(s.pendingLoad);
    s.pendingLoad.clear();
    // The old scene goes first, so its singletons are cleared before the new ones wake.
    s.active.reset();
    // In place before the builder runs, so GetActiveScene called from there or from an Awake
    // returns the new scene.
    s.active = std::make_unique<Scene>(name);
    s.active->BeginBuild();
    s.builders[name](*s.active);
    s.active->EndBuild();
    // Finishes each permitted operation for this name, even if LoadScene asked for the load; held
    // ones stay queued.
    for (auto it = s.asyncOps.begin(); it != s.asyncOps.end();) {
        if ((*it)->sceneName == name && (*it)->allowSceneActivation) {
            (*it)->progress = 1.0f;
            (*it)->isDone = true;
            it = s.asyncOps.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneManager::Reset(bool keepRegistrations) {
    auto& s = St();
    s.active.reset();
    s.persistent.reset();
    s.pendingLoad.clear();
    // Operations still held by callers are not marked done.
    s.asyncOps.clear();
    if (!keepRegistrations) s.builders.clear();
}

} // namespace fw
