#pragma once

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// Progress of an asynchronous scene load. Progress stops at 0.9 until
// activation is allowed, as the hand-over scene expects.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    static Scene& GetActiveScene();
    // Holds the objects kept across loads.
    static Scene& PersistentScene();

    // Replaces the active scene at the end of the frame. False for an unknown name.
    static bool LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static void DontDestroyOnLoad(GameObject* object);
    // A scene change on its way: one asked for, or an asynchronous load allowed to
    // activate. A load held before activation (a splash loading behind itself) is not.
    static bool HasPendingLoad();

    // Looks in the active scene, then among the kept objects.
    static GameObject* Find(std::string_view name, bool includeInactive = false);
    static GameObject* FindWithTag(std::string_view tag);
    static int CountActiveWithTag(std::string_view tag);

    // Engine phases.
    static void AdvanceAsyncLoads();
    static void ProcessPendingLoad();
    template <class F> static void ForEachScene(F&& f) {
        f(PersistentScene());
        f(GetActiveScene());
    }

    // Drops every scene and registration; for tests.
    static void Reset(bool keepRegistrations = false);
};

} // namespace fw
