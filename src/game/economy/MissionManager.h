#pragma once

#include <string>

namespace fw {

// The one operation by which any flow advances a mission or achievement counter.
class MissionManager {
public:
    // counter += 1 and save; then the missions badge is refreshed (when the panel exists).
    static void IncreaseStatMission(const std::string& key);
};

} // namespace fw
