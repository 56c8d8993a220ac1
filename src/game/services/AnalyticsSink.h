#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fw {

// An event parameter: text unless a report says integer or double.
using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Where the game's analytics reports go. Game code reports through Analytics::Sink()
// and never knows which backend is behind it.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // A failure the game noticed and carried on from.
    virtual void LogError(const std::string& text) = 0;

    // The retention day and the count of retention days are worked out and kept in
    // the save, but no backend sends them anywhere; they are reports all the same,
    // so a recorder can show them.
    virtual void LogUserPropertyRetent(int /*day*/) {}
    virtual void LogUserPropertyCountPlayGame(int /*count*/) {}
};

// Keeps every report in order, in memory; what tests install and read.
class AnalyticsRecorder : public AnalyticsSink {
public:
    enum class Kind { Event, UserProperty, Error, Retent, CountPlayGame };
    struct Record {
        Kind kind;
        std::string name; // event or property name; the text of an error
        std::string value; // property value; decimal text for Retent and CountPlayGame
        AnalyticsParams params;
    };

    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogError(const std::string& text) override;
    void LogUserPropertyRetent(int day) override;
    void LogUserPropertyCountPlayGame(int count) override;

    const std::vector<Record>& Records() const { return records_; }
    std::vector<Record> Of(Kind kind) const;
    // Every value the property was set to, oldest first.
    std::vector<std::string> PropertyValues(const std::string& name) const;
    void Clear() { records_.clear(); }

private:
    std::vector<Record> records_;
};

class Analytics {
public:
    // The save database's tables (AnalyticsStore) unless another backend is installed.
    static AnalyticsSink& Sink();
    // Installs a backend the caller keeps alive; nullptr goes back to the save database.
    static void SetSink(AnalyticsSink* sink);
    // The built-in recorder, whether or not it is the current sink.
    static AnalyticsRecorder& Recorder();
};

} // namespace fw
