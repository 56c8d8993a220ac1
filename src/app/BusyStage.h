#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw {

class Harness;

// A stage kept as busy as a hard late stage gets, for measuring frames: world 3
// fully built, walkers and giants pressing at its doors with health enough that
// none dies meanwhile, and a stream of the character's plain shots kept in the
// air. Both the frame benchmark of the window and the headless benchmarks use it,
// so their figures describe the same scene.
class BusyStage {
public:
    static constexpr int kEnemies = 150;
    static constexpr int kShots = 500;

    // Loads the GamePlay scene in the harness (whose save is a throwaway) and
    // sends the enemies in. False with the reason when the scene cannot be had.
    bool Start(Harness& harness, int enemies, std::string& error);
    // The same, with `furnish` run once the scene has loaded and before the stage starts
    // (rooms or defences a benchmark wants in place before the crowd comes).
    bool Start(Harness& harness, int enemies, std::string& error, const std::function<void()>& furnish);
    // Fires until `shots` plain shots are in flight; call once a frame. Returns the shots fired.
    int TopUp(int shots);
    // Fires `shots` more plain shots of the same fan, whatever is in flight: two runs
    // given the same counts fire the same shots.
    void Fire(int shots);

    // Enemies of the current stage still in the field (any stage, not only this one's).
    static int EnemiesAlive();
    int ShotsInFlight() const;

private:
    int turn_ = 0;
};

// Summaries of per-frame figures, as the frame benchmarks print them.
double MeanOf(const std::vector<double>& values);
double Percentile99Of(std::vector<double> values);

} // namespace fw
