#pragma once

#include "engine/clock/LocalClock.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>

namespace fw::modes {

// Survival waves past the table's last replay its rows, each one tougher.
inline constexpr int kLastTableWave = 7;
inline constexpr float kSpeedStep = 0.3f;
inline constexpr float kHealthStep = 1.2f;
inline constexpr int kArenaWaves = 5;
// Seconds between two entries into the same mode.
inline constexpr double kModeCooldown = 300.0;
inline constexpr int kUpgradeTypes = 4;

struct Toughness {
    float speedAdd = 0.0f;  // added to every enemy's speed
    float healthAdd = 1.0f; // multiplies every enemy's health
};

// The toughness wave `wave` is played with, from the toughness of the wave before it:
// up to the table's last wave it stays, every wave after adds one step. Never reset in a run.
Toughness NextToughness(int wave, Toughness before);
// The table wave whose rows wave `wave` spawns.
int TableWaveOf(int wave);

// Where an enemy that strayed too far from the player is put back (same height), or
// nothing when it is near enough. The first rule that matches applies.
std::optional<glm::vec3> KeepNearPlayer(const glm::vec3& enemy, const glm::vec3& player);

// Three different upgrade types out of 0..3, each draw uniform among those not drawn yet.
std::array<int, 3> DrawUpgradeTypes();
// "DAMAGE", "FIRERATE", "HEALTH", "SPEED".
const char* UpgradeName(int type);

// A survival enemy's spawn point around its anchor: the far and near edges (0, 1) spread
// along x from -8 to 7, the sides (2 and up) along z from -5 to 4, in whole units.
glm::vec3 SurvivalSpawnPoint(const glm::vec3& anchor, int direction);
// An arena enemy's spawn point: its gate, shifted up to half a unit along x and z.
glm::vec3 ArenaSpawnPoint(const glm::vec3& gate);

// The mode entry clock: local seconds from the start of the year. In double, because a
// float holds every whole second of the year only until July.
double SecondsOfYear(const CivilDateTime& when);
// Whether a mode whose last entry was stored as `stored` may be entered at `now`. Never
// entered (0), a stored value that is negative or not a number, and one that lies after
// now (a new year, a clock set back) all count as expired.
bool CooldownExpired(float stored, double now);
// Seconds left on the countdown at `now`; 0 when none runs.
double CooldownLeft(float stored, double now);
// "{0:00}:{1:00}": whole minutes, then whole seconds.
std::string FormatCountdown(double remaining);

} // namespace fw::modes
