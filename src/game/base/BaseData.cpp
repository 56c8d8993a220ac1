#include "game/base/BaseData.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace fw {
namespace {

using ordered = nlohmann::ordered_json;

int ReadInt(const nlohmann::json& j, const char* key, int def) {
    auto it = j.find(key);
    if (it == j.end())
        return def;
    if (!it->is_number_integer())
        throw std::runtime_error(std::string(key) + ": integer expected");
    return it->get<int>();
}

int ReadSide(const nlohmann::json& j, const char* key) {
    int v = ReadInt(j, key, 0);
    if (v < 0 || v > 3)
        throw std::runtime_error(std::string(key) + ": side variant " + std::to_string(v));
    return v;
}

const nlohmann::json* ReadArray(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end())
        return nullptr;
    if (!it->is_array())
        throw std::runtime_error(std::string(key) + ": array expected");
    return &*it;
}

void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object())
        throw std::runtime_error(std::string(what) + ": object expected");
}

} // namespace

std::string ToJson(const BaseDataList& layout) {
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
    return ordered{{"baseDataList", rooms}}.dump();
}

std::optional<BaseDataList> ParseBaseDataList(std::string_view text, std::string* error) {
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
                            b.listDoorUpdate.listDoorUpdate.emplace_back(ReadInt(d, "goldToUpdateTotal", 0),
                                                                         ReadInt(d, "goldToUpdateCurrent", 0));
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
