#pragma once

#include "game/services/AnalyticsSink.h"

#include <string>
#include <vector>

struct sqlite3;

namespace fw {

// The game's analytics backend: every event and user property is appended to the
// save database (analytics_events, analytics_properties), stamped with the local
// clock, so `fortwave analytics tail` and the designers' own SQL can read them.
class AnalyticsStore : public AnalyticsSink {
public:
    struct Row {
        std::string time;
        std::string name;
        std::string data; // the parameters as JSON for an event, the value for a property
    };

    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    // The game has already written it to the log; the save keeps only what was sent.
    void LogError(const std::string& /*text*/) override {}

    // The parameters as one JSON object, in the order they were given.
    static std::string ParamsJson(const AnalyticsParams& params);
    // The newest `limit` rows of a table, oldest first; empty when the table is not there.
    static std::vector<Row> NewestEvents(sqlite3* db, int limit);
    static std::vector<Row> NewestProperties(sqlite3* db, int limit);

    static AnalyticsStore& Instance();
};

} // namespace fw
