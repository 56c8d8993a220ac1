/*
 * Turns a base layout into compact JSON text and back, checking the values it reads on the way in.
 * ToJson and ParseBaseDataList use the same keys and nesting, so one reads what the other writes.
 * The small readers above them throw an error naming the key at fault. ParseBaseDataList catches
 * it, along with the JSON library's own exceptions, and returns no layout at all rather than a
 * partial one.
 */
#include "game/base/BaseData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace fw {
namespace {

using ordered = nlohmann::ordered_json;

// Only an absent key gives the default. A key that is present must hold an integer, so null, "3"
// and 3.0 all throw.
int ReadInt(const nlohmann::json& j, const char* key, int def) {
    auto it = j.find(key);
    if (it == j.end())
        return def;
    if (!it->is_number_integer())
        throw std::runtime_error(std::string(key) + ": integer expected");
    // Read wide first: a stored number past the int range must not wrap into a plausible one.
    bool inRange = it->is_number_unsigned()
                       ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                       : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                             it->get<std::int64_t>() <= std::numeric_limits<int>::max();
    // The parser stores non-negative numbers as unsigned and negative ones as signed, hence the
    // two tests. Without them 4294967301 would come out as 5.
    if (!inRange)
        throw std::runtime_error(std::string(key) + ": " + it->dump() + " is past the int range");
    return static_cast<int>(it->get<std::int64_t>());
}

DoorUpdateData ReadSpot(const nlohmann::json& d, std::vector<std::string>* repairs) {
    // The default of 0 fails the price test below, so a missing price rejects the layout just as a
    // price of 0 does.
    int total = ReadInt(d, "goldToUpdateTotal", 0);
    // A spot with no price could never be paid exactly, and the wallet would keep paying into it.
    if (total < 1)
        throw std::runtime_error("goldToUpdateTotal: price " + std::to_string(total) + " (at least 1 expected)");
    int current = ReadInt(d, "goldToUpdateCurrent", 0);
    // Clamping needs a lower bound no higher than the upper one, which the price test has ensured.
    // At a price of 100, a deposit of 150 becomes 100 and one of -20 becomes 0.
    int clamped = std::clamp(current, 0, total);
    if (clamped != current && repairs)
        repairs->push_back("goldToUpdateCurrent " + std::to_string(current) + " of a spot priced " +
                           std::to_string(total) + " taken as " + std::to_string(clamped));
    return {total, clamped};
}

int ReadSide(const nlohmann::json& j, const char* key) {
    int v = ReadInt(j, key, 0);
    if (v < 0 || v > 3)
        throw std::runtime_error(std::string(key) + ": side variant " + std::to_string(v));
    return v;
}

// The pointer leads into j, so it may be used only while j lives unchanged. Null means the key is
// absent, which callers treat as an empty list.
const nlohmann::json* ReadArray(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end())
        return nullptr;
    if (!it->is_array())
        throw std::runtime_error(std::string(key) + ": array expected");
    return &*it;
}

// A key lookup on a value that is not an object finds nothing, so without this test an array or a
// number would pass as an entry with all its defaults.
void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object())
        throw std::runtime_error(std::string(what) + ": object expected");
}

} // namespace

std::string ToJson(const BaseDataList& layout) {
    // Created as an array from the start, because a default JSON value is null: an empty layout
    // would be written as null, which ReadArray rejects.
    ordered rooms = ordered::array();
    for (const BaseData& b : layout.baseDataList) {
        ordered spots = ordered::array();
        for (const DoorUpdateData& d : b.listDoorUpdate.listDoorUpdate)
            spots.push_back(
                ordered{{"goldToUpdateTotal", d.goldToUpdateTotal}, {"goldToUpdateCurrent", d.goldToUpdateCurrent}});
        rooms.push_back(ordered{{"isActive", b.isActive},
                                {"top", b.top},
                                {"bot", b.bot},
                                {"left", b.left},
                                {"right", b.right},
                                {"listDoorUpdate", ordered{{"listDoorUpdate", spots}}}});
    }
    // The ordered JSON type keeps keys as inserted, where the plain one would sort them by name
    // and change the stored text.
    return ordered{{"baseDataList", rooms}}.dump();
}

std::optional<BaseDataList> ParseBaseDataList(std::string_view text, std::string* error,
                                              std::vector<std::string>* repairs) {
    try {
        auto j = nlohmann::json::parse(text);
        RequireObject(j, "layout");
        BaseDataList out;
        if (const auto* rooms = ReadArray(j, "baseDataList")) {
            for (const auto& r : *rooms) {
                RequireObject(r, "baseDataList entry");
                BaseData b;
                if (auto it = r.find("isActive"); it != r.end()) {
                    if (!it->is_boolean())
                        throw std::runtime_error("isActive: true or false expected");
                    b.isActive = it->get<bool>();
                }
                b.top = ReadSide(r, "top");
                b.bot = ReadSide(r, "bot");
                b.left = ReadSide(r, "left");
                b.right = ReadSide(r, "right");
                if (auto it = r.find("listDoorUpdate"); it != r.end()) {
                    RequireObject(*it, "listDoorUpdate");
                    if (const auto* spots = ReadArray(*it, "listDoorUpdate")) {
                        for (const auto& d : *spots) {
                            RequireObject(d, "listDoorUpdate entry");
                            // Repairs are reported as they happen, so the list may already hold
                            // entries when a later value makes the whole parse fail.
                            b.listDoorUpdate.listDoorUpdate.push_back(ReadSpot(d, repairs));
                        }
                    }
                }
                out.baseDataList.push_back(std::move(b));
            }
        }
        return out;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

} // namespace fw
