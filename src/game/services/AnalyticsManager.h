#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/services/AnalyticsSink.h"

#include <functional>
#include <string>

namespace fw {

// An ad impression's revenue data as the mediation reports it.
struct AdImpression {
    std::string adNetwork;
    std::string adUnit;
    double revenue = 0.0;
    std::string placement;
    std::string countryCode;
    std::string instanceName;
};

// The game's layer over the analytics backend, kept for the whole run. Events are
// sent only once the backend's dependencies are confirmed (`isInit`), except the
// impression event and the checkpoints; user properties go out regardless.
class AnalyticsManager : public Component {
public:
    inline static AnalyticsManager* instance = nullptr;

    // The mediation's short name and identifier in the impression event.
    static constexpr const char* kImpressionEvent = "ad_Impression_local";
    static constexpr const char* kAdPlatform = "local";

    bool isInit = false;

    // Asks the backend whether it can run; answers "Available" or the status that
    // stops it. Tests put an unavailable backend here.
    inline static std::function<Task<std::string>()> checkDependencies;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // An event with its parameters, sent only while initialised.
    void LogEvent(const std::string& name, const AnalyticsParams& params = {});
    // "level", "placement" and "level_str" for a stage and an ad placement.
    static AnalyticsParams AdParams(int level, const std::string& placement);

    void LogLevelStart(int level);
    void LogLevelWin(int level, int timeSecond);
    void LogLevelLose(int level, int timeSecond);
    void LogLevelReplay(int level, int timeSecond);
    void LogCheckPoint(int idCheckPoint);

    void LogUserPropertyTotalSpent(int total);
    void LogUserPropertyTotalEarn(int total);
    void LogUserPropertyTotalSpentGem(int total);
    void LogUserPropertyTotalEarnGem(int total);
    void LogUserPropertyTotalEarnHint(int total);
    void LogUserPropertyTotalSpentHint(int total, int valueNow, int pLevel);

    // Sent straight to the backend, initialised or not, with or without the facade.
    static void LogImpression(const AdImpression& impression);

    // Events sent since the last reset, by name; what the scenario selector event: reads.
    static int EventCount(const std::string& name);
    static void ResetEventCounts();

private:
    static void Send(const std::string& name, const AnalyticsParams& params);
    void OnDependencies(const std::string& status);
    void LogLose(int level, int timeSecond);
};

} // namespace fw
