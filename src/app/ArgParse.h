#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::app {

// The whole text as a number of type T: no sign or spaces around it, nothing after it.
template <typename T> bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    if (!ParseNumber(text, value)) return std::nullopt;
    return value;
}

// One option of a command's arguments at `i`, written "--name VALUE" or "--name=VALUE";
// `i` moves past what it took. A name outside `known` is "<command>: unexpected '...'",
// a name without its value "--name wants a value".
struct Option {
    std::string name;
    std::string value;
};
template <typename Known>
std::optional<Option> ReadOption(const std::vector<std::string>& args, size_t& i, const Known& known,
                                 const char* command, std::string& problem) {
    Option o{args[i], {}};
    std::optional<std::string> value;
    if (auto eq = o.name.find('='); o.name.rfind("--", 0) == 0 && eq != std::string::npos) {
        value = o.name.substr(eq + 1);
        o.name = o.name.substr(0, eq);
    }
    if (!known(o.name)) {
        problem = std::string(command) + ": unexpected '" + args[i] + "'";
        return std::nullopt;
    }
    if (!value) {
        if (i + 1 >= args.size()) {
            problem = o.name + " wants a value";
            return std::nullopt;
        }
        value = args[++i];
    }
    o.value = std::move(*value);
    return o;
}

} // namespace fw::app
