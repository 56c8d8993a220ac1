#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "game/data/Records.h"

namespace fw {

// The parsed form of a table text: the array becomes the `list` field.
template <class R> struct ListWrapper { std::vector<R> list; };

namespace json_read {

// Strict readers: a value of the wrong JSON type is a data error, never a
// silent conversion (a `true` is not 1, 2.5 is not an int, null is not 0).
inline void Read(const nlohmann::json& j, float& out) {
    if (!j.is_number()) throw std::runtime_error("number expected");
    double v = j.get<double>();
    if (!std::isfinite(static_cast<float>(v))) throw std::runtime_error("number out of range");
    out = static_cast<float>(v);
}

inline void Read(const nlohmann::json& j, int32_t& out) {
    if (j.is_number_integer()) {
        // Unsigned values above the int64 range fail the range check as well.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw std::runtime_error("integer out of range");
        int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw std::runtime_error("integer out of range");
        out = static_cast<int32_t>(v);
        return;
    }
    // Hand-edited tables write 3.0 now and then; a fraction is still an error.
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (v != std::floor(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw std::runtime_error("integer expected");
        out = static_cast<int32_t>(v);
        return;
    }
    throw std::runtime_error("integer expected");
}

inline void Read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) throw std::runtime_error("string expected");
    out = j.get_ref<const std::string&>();
}

template <class T> void Read(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) throw std::runtime_error("array expected");
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], values[i]);
    out = std::move(values);
}

template <class R> void ReadRecord(const nlohmann::json& j, R& out) {
    if (!j.is_object()) throw std::runtime_error("object expected");
    std::apply(
        [&](const auto&... field) {
            // An absent key keeps the field's zero value; unknown keys are never looked at.
            auto readOne = [&](const auto& f) {
                auto it = j.find(f.key);
                if (it != j.end()) Read(*it, out.*(f.member));
            };
            (readOne(field), ...);
        },
        RecordInfo<R>::fields);
}

} // namespace json_read

template <class R> void from_json(const nlohmann::json& j, ListWrapper<R>& wrapper) {
    if (!j.is_object()) throw std::runtime_error("object expected");
    const auto& list = j.at("list");
    if (!list.is_array()) throw std::runtime_error("array expected");
    std::vector<R> rows(list.size());
    for (size_t i = 0; i < list.size(); ++i) json_read::ReadRecord(list[i], rows[i]);
    wrapper.list = std::move(rows);
}

class JsonHelper {
public:
    // Turns a table text (a bare JSON array of records) into its rows, in file
    // order. On any error it logs the record type's name and returns nothing.
    template <class R> static std::optional<std::vector<R>> GetJsonList(std::string_view text) {
        try {
            std::string wrapped;
            wrapped.reserve(text.size() + 10);
            wrapped.append("{\"list\":").append(text).append("}");

            // Wrapping would let a text such as `[], "x": 1` pass as a table;
            // the wrapper must hold exactly the one key it was given.
            int topLevelKeys = 0;
            auto countKeys = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                if (depth == 1 && event == nlohmann::json::parse_event_t::key) ++topLevelKeys;
                return true;
            };
            auto parsed = nlohmann::json::parse(wrapped, countKeys);
            if (topLevelKeys != 1) throw std::runtime_error("not a single array");
            return parsed.template get<ListWrapper<R>>().list;
        } catch (const std::exception&) {
            Log::Error(RecordInfo<R>::name);
            return std::nullopt;
        }
    }
};

} // namespace fw
