/*
 * Keeps analytics reports in memory as tagged records and picks the backend that game code reports
 * to. The recorder's report methods append to one vector, so order holds across kinds, and its
 * queries scan that vector and return copies. Sink looks up the installed pointer on each call, so
 * a change through SetSink takes effect from the next call to Sink.
 */
#include "game/services/AnalyticsSink.h"

#include "game/services/AnalyticsStore.h"

namespace fw {

void AnalyticsRecorder::LogEvent(const std::string& name, const AnalyticsParams& params) {
    records_.push_back({Kind::Event, name, "", params});
}

void AnalyticsRecorder::SetUserProperty(const std::string& name, const std::string& value) {
    records_.push_back({Kind::UserProperty, name, value, {}});
}

void AnalyticsRecorder::LogError(const std::string& text) { records_.push_back({Kind::Error, text, "", {}}); }

void AnalyticsRecorder::LogUserPropertyRetent(int day) {
    records_.push_back({Kind::Retent, "retent", std::to_string(day), {}});
}

void AnalyticsRecorder::LogUserPropertyCountPlayGame(int count) {
    records_.push_back({Kind::CountPlayGame, "count_play_game", std::to_string(count), {}});
}

std::vector<AnalyticsRecorder::Record> AnalyticsRecorder::Of(Kind kind) const {
    std::vector<Record> out;
    for (const auto& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

std::vector<std::string> AnalyticsRecorder::PropertyValues(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.kind == Kind::UserProperty && r.name == name) out.push_back(r.value);
    return out;
}

namespace {

AnalyticsSink*& Installed() {
    // A function-local static is ready even when another file's static initialiser reports first;
    // null stands for the save database.
    static AnalyticsSink* sink = nullptr;
    return sink;
}

} // namespace

AnalyticsRecorder& Analytics::Recorder() {
    static AnalyticsRecorder recorder;
    return recorder;
}

AnalyticsSink& Analytics::Sink() {
    AnalyticsSink* sink = Installed();
    return sink ? *sink : AnalyticsStore::Instance();
}

void Analytics::SetSink(AnalyticsSink* sink) { Installed() = sink; }

} // namespace fw
