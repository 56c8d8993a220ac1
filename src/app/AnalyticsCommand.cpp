/*
 * Splits the arguments, resolves the save path, then queries that save through one SQLite handle
 * and prints tab-separated rows to `out`, while complaints go to `err`.
 */
#include "app/AnalyticsCommand.h"

#include "app/SaveOption.h"
#include "engine/prefs/PrefStore.h"
#include "game/services/AnalyticsStore.h"
#include "game/services/SaveDatabase.h"

#include <sqlite3.h>

namespace fw {
namespace {

// Given to each query separately, so events do not use up the share of properties: 20 and 20 can
// make 40 rows.
constexpr int kTailRows = 20;

} // namespace

int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::optional<std::string> save;
    std::string problem;
    // The words left must be exactly one `tail`; none at all, or `tail tail`, also ends in the
    // usage text.
    if (!SplitSaveOption(args, words, save, problem) || words != std::vector<std::string>{"tail"}) {
        err << "fortwave analytics: " << (problem.empty() ? "the command is 'analytics tail'" : problem) << "\n"
            << "usage: fortwave analytics tail [--save PATH]\n";
        return 2;
    }
    const std::string path = ResolveSavePath(save);
    std::string error;
    sqlite3* db = SaveDatabase::OpenReadOnly(path, error);
    if (!db) {
        err << "fortwave analytics: cannot read the save " << path << ": " << error << "\n";
        return 1;
    }
    for (const auto& row : AnalyticsStore::NewestEvents(db, kTailRows))
        out << row.time << '\t' << row.name << '\t' << row.data << '\n';
    // A property line has no JSON in its last column, so the heading keeps the two apart.
    const auto properties = AnalyticsStore::NewestProperties(db, kTailRows);
    if (!properties.empty()) out << "user properties\n";
    for (const auto& row : properties) out << row.time << '\t' << row.name << '\t' << row.data << '\n';
    // This function owns the handle, and the earlier returns happen before one is open, so this is
    // the only close.
    sqlite3_close(db);
    return 0;
}

} // namespace fw
