// The table loader and the table check on arbitrary bytes. Each input is read
// as the text of every table through the parser and the value spans, then stands
// in for one table of a copy of the shipped set (the first byte picks which)
// while the full check loads all seventeen from the asset store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "game/data/JsonHelper.h"
#include "game/data/TableCheck.h"
#include "game/data/TableLimits.h"
#include "game/data/Tables.h"

namespace {

struct Shipped {
    std::filesystem::path root;
    std::vector<std::string> addresses;
    std::vector<std::string> texts;
};

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

Shipped& Set() {
    static Shipped shipped = [] {
        Shipped s;
        std::string pattern = (std::filesystem::temp_directory_path() / "fw_fuzz_tables_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        s.root = pattern;
        std::filesystem::create_directories(s.root / "tables");
        fw::ForEachTable([&](auto table) {
            using Table = typename decltype(table)::type;
            std::string address(Table::address);
            s.addresses.push_back(address);
            s.texts.push_back(ReadAll(std::filesystem::path(FW_SOURCE_DIR) / "assets/tables" / (address + ".json")));
            WriteAll(s.root / "tables" / (address + ".json"), s.texts.back());
        });
        fw::AssetStore::SetRoot(s.root);
        // Every refusal logs a line; on stderr they would bury the fuzzer's own report.
        fw::Log::SetQuiet(true);
        fw::Log::Error("fuzzing the table loader; table errors are not printed from here on");
        if (auto logger = spdlog::get("fortwave")) logger->set_level(spdlog::level::off);
        std::atexit([] { std::filesystem::remove_all(Set().root); });
        return s;
    }();
    return shipped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Shipped& shipped = Set();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    fw::ForEachTable([&](auto table) {
        using Table = typename decltype(table)::type;
        if (auto rows = fw::JsonHelper::GetJsonList<typename Table::Record>(text, "fuzz.json"))
            (void)fw::RangeProblems(*rows);
    });

    if (size == 0) return 0;
    const size_t which = data[0] % shipped.addresses.size();
    const auto file = shipped.root / "tables" / (shipped.addresses[which] + ".json");
    WriteAll(file, text.substr(1));
    std::ostringstream out;
    fw::CheckTables(out);
    WriteAll(file, shipped.texts[which]);
    fw::TableCaches::ResetAllForTests();
    return 0;
}
