#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The biggest table text the game reads. The shipped tables are a few tens of
// kilobytes; a text far past this is a mistake (a wrong file, a runaway export),
// and reading it would hold the stage's first frame for seconds.
inline constexpr size_t kMaxTableBytes = 8u << 20;

// A value that does not fit its field; the message says what was expected
// and what stands in the text instead.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a designer sees of a value: the text itself for short strings and numbers,
// the kind of value for the rest.
inline std::string Describe(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::string: {
        const std::string& s = j.get_ref<const std::string&>();
        constexpr size_t kShown = 40;
        std::string shown = nlohmann::json(s.size() > kShown ? s.substr(0, kShown) : s).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        if (s.size() > kShown) shown.insert(shown.size() - 1, "...");
        return "the text " + shown;
    }
    case nlohmann::json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return j.dump();
    }
}

[[noreturn]] inline void Expected(const char* what, const nlohmann::json& found) {
    throw ReadError(std::string("expected ") + what + ", found " + Describe(found));
}

// Strict readers: a value of the wrong JSON type is a data error, never a
// silent conversion (a `true` is not 1, 2.5 is not an int, null is not 0).
inline void Read(const nlohmann::json& j, float& out) {
    if (!j.is_number()) Expected("a number", j);
    double v = j.get<double>();
    if (!std::isfinite(static_cast<float>(v))) Expected("a number within the range of a float", j);
    out = static_cast<float>(v);
}

inline void Read(const nlohmann::json& j, int32_t& out) {
    constexpr const char* kWhole = "a whole number from -2147483648 to 2147483647";
    if (j.is_number_integer()) {
        // Unsigned values above the int64 range fail the range check as well.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            Expected(kWhole, j);
        int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Expected(kWhole, j);
        out = static_cast<int32_t>(v);
        return;
    }
    // Hand-edited tables write 3.0 now and then; a fraction is still an error.
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (v != std::floor(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            Expected(kWhole, j);
        out = static_cast<int32_t>(v);
        return;
    }
    Expected("a whole number", j);
}

inline void Read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) Expected("a text", j);
    out = j.get_ref<const std::string&>();
}

template <class T> void Read(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) Expected("an array", j);
    std::vector<T> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            Read(j[i], values[i]);
        } catch (const ReadError& e) {
            throw ReadError("element " + std::to_string(i) + ": " + e.what());
        }
    }
    out = std::move(values);
}

template <class R> void ReadRecord(const nlohmann::json& j, R& out) {
    if (!j.is_object()) Expected("an object of fields", j);
    std::apply(
        [&](const auto&... field) {
            // An absent key keeps the field's zero value; unknown keys are never looked at.
            auto readOne = [&](const auto& f) {
                auto it = j.find(f.key);
                if (it == j.end()) return;
                try {
                    Read(*it, out.*(f.member));
                } catch (const ReadError& e) {
                    throw ReadError(std::string(f.key) + ": " + e.what());
                }
            };
            (readOne(field), ...);
        },
        RecordInfo<R>::fields);
}

// "row 3 (id 7)": rows count from 1 in file order; the key (every record's first
// field) is shown when it can be read, since designers search tables by key.
template <class R> std::string RowName(size_t index, const nlohmann::json& row) {
    std::string name = "row " + std::to_string(index + 1);
    const char* key = std::get<0>(RecordInfo<R>::fields).key;
    if (row.is_object()) {
        auto it = row.find(key);
        if (it != row.end() && it->is_number()) name += std::string(" (") + key + " " + it->dump() + ")";
    }
    return name;
}

// Line and column (from 1) of a byte offset, as text editors count them.
inline std::string Where(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The reason of a parser error without the library's prefix and position.
inline std::string Reason(const nlohmann::json::parse_error& e) {
    std::string_view what = e.what();
    if (auto at = what.find("column "); at != std::string_view::npos)
        if (auto colon = what.find(": ", at); colon != std::string_view::npos) return std::string(what.substr(colon + 2));
    if (auto colon = what.rfind("] "); colon != std::string_view::npos) return std::string(what.substr(colon + 2));
    return std::string(what);
}

} // namespace json_read

template <class R> void from_json(const nlohmann::json& j, ListWrapper<R>& wrapper) {
    if (!j.is_object()) json_read::Expected("an object", j);
    const auto& list = j.at("list");
    if (!list.is_array()) json_read::Expected("an array of rows", list);
    std::vector<R> rows(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            json_read::ReadRecord(list[i], rows[i]);
        } catch (const json_read::ReadError& e) {
            throw json_read::ReadError(json_read::RowName<R>(i, list[i]) + ": " + e.what());
        }
    }
    wrapper.list = std::move(rows);
}

class JsonHelper {
public:
    // Turns a table text (a bare JSON array of records) into its rows, in file
    // order. On any error it logs one line naming `source` (the table's file;
    // the record type's name when none is given) and where the fault is: line and
    // column for text that does not parse, row and field for a value that does
    // not fit. Returns nothing then; `error`, when given, receives the line.
    template <class R>
    static std::optional<std::vector<R>> GetJsonList(std::string_view text, std::string_view source = {},
                                                     std::string* error = nullptr) {
        std::string from(source.empty() ? std::string_view(RecordInfo<R>::name) : source);
        auto fail = [&](const std::string& what) -> std::optional<std::vector<R>> {
            std::string line = from + ": " + what;
            Log::Error(line);
            if (error) *error = std::move(line);
            return std::nullopt;
        };
        if (text.size() > json_read::kMaxTableBytes)
            return fail(std::to_string(text.size()) + " bytes, past the limit of " +
                        std::to_string(json_read::kMaxTableBytes) + " bytes for a table");
        // Parsed as it stands rather than inside a wrapper object: the text must be
        // the array itself, and the plain parser keeps the time linear in the size.
        nlohmann::json parsed;
        try {
            parsed = nlohmann::json::parse(text.begin(), text.end());
        } catch (const nlohmann::json::parse_error& e) {
            // `byte` counts from 1 and points at the character that failed.
            return fail(json_read::Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + json_read::Reason(e));
        } catch (const std::exception& e) {
            return fail(e.what());
        }
        if (!parsed.is_array())
            return fail("expected an array of rows, found " + json_read::Describe(parsed));
        try {
            ListWrapper<R> wrapper;
            nlohmann::json object = nlohmann::json::object();
            object["list"] = std::move(parsed);
            from_json(object, wrapper);
            return std::move(wrapper.list);
        } catch (const std::exception& e) {
            return fail(e.what());
        }
    }
};

} // namespace fw
