/*
 * Reads one JSON text file per call from a process-wide root folder. Folder and address must both
 * pass the plain-name check before a path is built, so neither can add a separator or a dot to it.
 * The root is asked for again on each load, so SetRoot takes effect from the next LoadText on.
 */
#include "engine/assets/AssetStore.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace fw {
namespace {

std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path DefaultRoot() {
    std::error_code ec;
    // The error_code overload reports a failed read without throwing; the root is then the
    // relative path "assets", which depends on the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "assets";
    return exe.parent_path() / "assets";
}

AssetText Missing(std::string_view address) {
    AssetText result;
    result.error = "missing asset: " + std::string(address);
    return result;
}

} // namespace

void AssetStore::SetRoot(std::filesystem::path root) {
    if (root.empty())
        RootOverride().reset();
    else
        RootOverride() = std::move(root);
}

std::filesystem::path AssetStore::Root() {
    if (RootOverride()) return *RootOverride();
    // Worked out on the first call that finds no override, then kept for the life of the process.
    static const std::filesystem::path fallback = DefaultRoot();
    return fallback;
}

bool AssetStore::IsValidAddress(std::string_view address) {
    if (address.empty()) return false;
    for (char c : address) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') return false;
    }
    return true;
}

AssetText AssetStore::LoadText(std::string_view folder, std::string_view address) {
    // The folder is the engine's own choice, but it goes into a path too.
    if (!IsValidAddress(address) || !IsValidAddress(folder)) return Missing(address);

    auto path = Root() / std::string(folder) / (std::string(address) + ".json");
    std::error_code ec;
    // This also turns away a directory named like an asset, which a stream might otherwise open.
    if (!std::filesystem::is_regular_file(path, ec)) return Missing(address);

    std::ifstream in(path, std::ios::binary);
    if (!in) return Missing(address);
    AssetText result;
    result.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return Missing(address);
    result.ok = true;
    return result;
}

} // namespace fw
