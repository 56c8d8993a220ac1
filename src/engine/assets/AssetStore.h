#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fw {

// The result of reading one text asset: the text, or the error that the
// asynchronous loaders hand on to whoever asked.
struct AssetText {
    bool ok = false;
    std::string text;
    std::string error;
};

// Text assets by address, read from a root folder of loose files:
// `<root>/<folder>/<address>.json`. Addresses come from game data and from
// tools, so only plain names are accepted; everything else counts as missing
// and never reaches the file system.
class AssetStore {
public:
    // The root defaults to `assets/` beside the running executable; an empty
    // path goes back to that default.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    // A non-empty name of ASCII letters, digits and underscores.
    static bool IsValidAddress(std::string_view address);

    // Reads `<root>/<folder>/<address>.json`. Any failure (bad address, no such
    // file, unreadable file) reports "missing asset: <address>".
    static AssetText LoadText(std::string_view folder, std::string_view address);
};

} // namespace fw
