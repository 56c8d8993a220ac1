#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace fw {

// The game's door to text assets. Loads never complete inside the call that
// started them: the result arrives from the main queue, as an engine asset
// load would arrive on a later frame.
class ManagerAsset {
public:
    // Bytes done, bytes total, percent. Accepted for the callers' sake; loose
    // files arrive whole, so it is never called.
    using Progress = std::function<void(float, float, float)>;

    // A balance table (`tables/<address>.json`). Fails with the store's error.
    static Task<std::string> LoadAssetAsync(std::string address, Progress progress = {});
    // A built-in text (`text/<name>.json`), such as a base layout.
    static Task<std::string> LoadTextResource(std::string name);

    // How many table loads were started for an address since the last reset, so a
    // test can tell a cached answer from a fresh load.
    static int LoadCount(std::string_view address);
    static void ResetLoadCounts();
};

} // namespace fw
