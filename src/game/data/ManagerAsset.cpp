/*
 * Reads a text from the store at once, then hands it over through a task that a main queue entry
 * completes. Table loads are also counted by address.
 */
#include "game/data/ManagerAsset.h"

#include <map>

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"

namespace fw {
namespace {

// std::less<> lets LoadCount search with a string_view without building a string.
std::map<std::string, int, std::less<>>& LoadCounts() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

Task<std::string> LoadFrom(std::string_view folder, std::string address) {
    AssetText asset = AssetStore::LoadText(folder, address);
    if (!asset.ok) Log::Error(asset.error);

    // The closure gets a copy of the source, and the task returned below is completed through that
    // copy.
    TaskCompletionSource<std::string> source;
    MainQueue::Post([source, asset = std::move(asset)]() mutable {
        if (asset.ok)
            source.SetResult(std::move(asset.text));
        else
            source.SetError(std::move(asset.error));
    });
    return source.GetTask();
}

} // namespace

Task<std::string> ManagerAsset::LoadAssetAsync(std::string address, Progress /*progress*/) {
    // Counted before the address is moved away on the next line, so failed loads count too.
    ++LoadCounts()[address];
    return LoadFrom("tables", std::move(address));
}

Task<std::string> ManagerAsset::LoadTextResource(std::string name) {
    return LoadFrom("text", std::move(name));
}

int ManagerAsset::LoadCount(std::string_view address) {
    auto it = LoadCounts().find(address);
    return it == LoadCounts().end() ? 0 : it->second;
}

void ManagerAsset::ResetLoadCounts() {
    LoadCounts().clear();
}

} // namespace fw
