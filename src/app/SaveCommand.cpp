/*
 * Lets a user look at and change the stored preferences from the command line. SplitArgs first
 * separates the options from the words, and the first word then picks dump, get, set or reset.
 * Each branch checks its word count before it touches the store, and a change reaches the file
 * through an explicit Save. Stored values become text through ValueText, and typed text becomes a
 * value through ParseValue.
 */
#include "app/SaveCommand.h"

#include "app/ArgParse.h"

#include "engine/core/Format.h"
#include "engine/prefs/PrefStore.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

namespace fw {
namespace {

constexpr const char* kUsage = "usage: fortwave save dump | get KEY | set KEY int|float|string VALUE | reset [--yes]"
                               " [--save PATH]\n";

// Returns the exit code for wrong arguments, so a caller can report and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
    err << "fortwave save: " << problem << "\n" << kUsage;
    return 2;
}

// Text is the last alternative and is fetched with std::get, which throws if a further type is
// ever added to PrefValue without a branch here.
std::string ValueText(const PrefValue& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return FormatNumber(*f);
    return std::get<std::string>(value);
}

// One line per key even for multi-line text (base layouts are JSON).
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // The backslash is doubled so the output stays unambiguous: a real line break prints as
        // \n, while a stored backslash followed by n prints as \\n.
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Gives nothing when the text does not fit the type. For a string any text will do, the empty one
// included.
std::optional<PrefValue> ParseValue(PrefType type, const std::string& text) {
    switch (type) {
    case PrefType::Int:
        if (auto v = app::ParseNumber<int32_t>(text)) return PrefValue(*v);
        return std::nullopt;
    case PrefType::Float:
        // Infinity and NaN are no amount the game could hold.
        if (auto v = app::ParseNumber<float>(text); v && std::isfinite(*v)) return PrefValue(*v);
        return std::nullopt;
    case PrefType::String:
        return PrefValue(text);
    }
    return std::nullopt;
}

struct Parsed {
    std::optional<std::string> savePath;
    std::vector<std::string> words;
    bool yes = false;
};

// Prints its own message before returning nothing, so the caller just exits with 2. The options
// are recognised wherever they stand, other words keep their order, and the last --save wins.
std::optional<Parsed> SplitArgs(const std::vector<std::string>& args, std::ostream& err) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--save") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                Usage(err, "--save needs a path");
                return std::nullopt;
            }
            p.savePath = args[++i];
        } else if (a.rfind("--save=", 0) == 0) {
            // The prefix "--save=" is 7 characters long, so a length of 7 means no path follows.
            // "--save=a.db" gives "a.db".
            if (a.size() == 7) {
                Usage(err, "--save needs a path");
                return std::nullopt;
            }
            p.savePath = a.substr(7);
        } else if (a == "--yes") {
            p.yes = true;
        } else {
            p.words.push_back(a);
        }
    }
    return p;
}

// Only the game and `reset --yes` move a broken save aside: a look at a save, or one
// key written into it, must leave the file for whoever decides what becomes of it.
std::unique_ptr<PrefStore> OpenStore(const std::string& path, std::ostream& err,
                                     PrefStore::Broken broken = PrefStore::Broken::Keep) {
    auto result = PrefStore::Open(path, broken);
    if (!result.store) {
        err << "fortwave save: " << result.error;
        if (result.broken) err << "; it was left as it is (`fortwave save reset --yes` moves it aside)";
        err << "\n";
    }
    // The store is a member of a local, which a return does not move by itself, and a unique_ptr
    // cannot be copied. It is null after a failure, with the message already printed.
    return std::move(result.store);
}

// Reading a save that does not exist yet should not leave an empty one behind.
bool SaveExists(const std::string& path) {
    // With the error code overload a path that cannot be examined counts as absent instead of
    // throwing. ":memory:" is SQLite's name for a database without a file, so the file check does
    // not apply to it.
    std::error_code ec;
    return path == ":memory:" || std::filesystem::exists(path, ec);
}

} // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = SplitArgs(args, err);
    if (!parsed) return 2;
    const auto& words = parsed->words;
    if (words.empty()) return Usage(err, "no subcommand");
    const std::string& command = words[0];
    if (parsed->yes && command != "reset") return Usage(err, "--yes belongs to reset");
    const std::string path = ResolveSavePath(parsed->savePath);

    if (command == "dump") {
        if (words.size() != 1) return Usage(err, "dump takes no arguments");
        // A missing save dumps as an empty one and succeeds, whereas get reports an absent key
        // with exit code 1.
        if (!SaveExists(path)) return 0;
        auto store = OpenStore(path, err);
        if (!store) return 1;
        for (const auto& key : store->Keys()) {
            // Dereferenced without a check because the keys come from this same store and nothing
            // changes it in between.
            const PrefValue value = *store->Get(key);
            const PrefType type = *store->TypeOf(key);
            out << key << ' ' << PrefTypeName(type) << ' ' << OneLine(ValueText(value)) << '\n';
        }
        return 0;
    }

    if (command == "get") {
        if (words.size() != 2) return Usage(err, "get takes one KEY");
        std::unique_ptr<PrefStore> store;
        if (SaveExists(path)) {
            store = OpenStore(path, err);
            if (!store) return 1;
        }
        // A missing save and a missing key end the same way: "absent" goes to err and out stays
        // empty. A value found is printed raw, without the escapes dump uses.
        const auto value = store ? store->Get(words[1]) : std::nullopt;
        if (!value) {
            err << "absent\n";
            return 1;
        }
        out << ValueText(*value) << '\n';
        return 0;
    }

    if (command == "set") {
        if (words.size() != 4) return Usage(err, "set takes KEY TYPE VALUE");
        // No reader in the game asks for an empty key: a value under it is a typo kept forever.
        if (words[1].empty()) return Usage(err, "KEY may not be empty");
        const auto type = ParsePrefType(words[2]);
        if (!type) return Usage(err, "TYPE is int, float or string, not '" + words[2] + "'");
        // Parsed before the store is opened, so a mistyped value such as `set KEY int abc` leaves
        // the file alone.
        const auto value = ParseValue(*type, words[3]);
        if (!value) return Usage(err, "'" + words[3] + "' is not a valid " + words[2]);
        // There is no SaveExists check here, unlike in the other commands, since set may begin a
        // new save.
        auto store = OpenStore(path, err);
        if (!store) return 1;
        store->Set(words[1], *value);
        if (!store->Save()) {
            err << "fortwave save: could not write " << path << "\n";
            return 1;
        }
        return 0;
    }

    if (command == "reset") {
        if (words.size() != 1) return Usage(err, "reset takes only --yes");
        if (!SaveExists(path)) {
            out << "no save at " << path << "; nothing to delete\n";
            return 0;
        }
        // Without --yes a broken save is kept and the command stops with 2. The outcomes are then
        // told apart in order: broken and kept, not opened, moved aside, and opened normally.
        auto result = PrefStore::Open(path, parsed->yes ? PrefStore::Broken::MoveAside : PrefStore::Broken::Keep);
        if (result.broken) {
            err << "reset would move the save " << path << " aside, since it is not a valid save; run it again with"
                << " --yes\n";
            return 2;
        }
        if (!result.store) {
            err << "fortwave save: " << result.error << "\n";
            return 1;
        }
        // The move aside has already done the work of the reset, so nothing is left to delete.
        if (!result.movedAsideTo.empty()) {
            out << "moved the broken save aside to " << result.movedAsideTo << "; a new save begins at " << path
                << "\n";
            return 0;
        }
        auto& store = result.store;
        // Counted before DeleteAll, because the closing message still needs the number.
        const size_t count = store->Keys().size();
        // Without --yes this is a dry run: it names the number of keys, deletes nothing and
        // returns 2, even when the count is 0.
        if (!parsed->yes) {
            err << "reset would delete all " << count << " keys from " << path << "; run it again with --yes\n";
            return 2;
        }
        store->DeleteAll();
        if (!store->Save()) {
            err << "fortwave save: could not write " << path << "\n";
            return 1;
        }
        out << "deleted " << count << " keys from " << path << "\n";
        return 0;
    }

    return Usage(err, "unknown subcommand '" + command + "'");
}

} // namespace fw
