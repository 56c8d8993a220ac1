#pragma once

namespace fw {

// Run-wide flags, and the bookkeeping behind the analytics user properties: best
// and completed stage, failures per stage, retention and active days. Every change
// is saved at once.
class Config {
public:
    // The current normal-mode stage, set when the normal-mode scene starts and after
    // each stage won; sent with analytics and ad events.
    static inline int currLevel = 0;
    // Set once the ads' first start-up step is done; the splash waits for it.
    static inline bool FIRST_LOAD_ADS_DONE = false;

    static void SetLevelBest(int level);
    static int GetLevelBest();

    // One more loss or replay of `level`.
    static void SetLevelFailCount(int level);
    static int GetLevelFailCount(int level);

    // Raises the highest stage reported complete; reports "level_reach" as
    // currLevel + 1 when it does.
    static void SetCurrLevelComplete(int level);
    static int GetCurrLevelComplete();

    // Once per run, when analytics starts. Records the first-run date, and reports
    // the retention day when it is past the last one reported. Returns that day (0 on
    // the first run or when the stored date is unreadable).
    static int CheckRetent();
    // Once per run, when analytics starts. Counts a new active day and reports
    // "days_playing"; true only on a change of day, not on the very first run.
    static bool CheckNewDay();
};

} // namespace fw
