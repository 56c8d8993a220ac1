/*
 * Works out the numbers behind the survival and arena modes: wave toughness, spawn points, upgrade
 * draws and the entry cooldown. The functions keep no state between calls, so the caller stores
 * the running toughness or the last entry time and passes it in. For the cooldown, CooldownExpired
 * decides on entry, CooldownLeft gives the seconds to show and FormatCountdown turns them into
 * text.
 */
#include "game/modes/ModeRules.h"

#include "engine/random/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace fw::modes {

Toughness NextToughness(int wave, Toughness before) {
    // Steps pile up past the table: {0, 1} becomes {0.3, 1.2} for wave 8 and {0.6, 1.44} for wave
    // 9, so call this once per wave.
    if (wave > kLastTableWave) {
        before.speedAdd += kSpeedStep;
        before.healthAdd *= kHealthStep;
    }
    return before;
}

int TableWaveOf(int wave) { return std::min(wave, kLastTableWave); }

std::optional<glm::vec3> KeepNearPlayer(const glm::vec3& enemy, const glm::vec3& player) {
    float dx = enemy.x - player.x;
    float dz = enemy.z - player.z;
    // With the player at the origin, an enemy at x = 10 comes back at x = -7, z = 12, on the other
    // side.
    if (dx > 7.0f) return glm::vec3(player.x - 7.0f, enemy.y, player.z + 12.0f);
    if (dx < -7.0f) return glm::vec3(player.x + 7.0f, enemy.y, player.z + 12.0f);
    if (dz > 13.0f) return glm::vec3(2.0f * player.x - enemy.x - 2.0f, enemy.y, player.z - 7.0f);
    if (dz < -6.0f) return glm::vec3(2.0f * player.x - enemy.x, enemy.y, player.z + 12.0f);
    return std::nullopt;
}

std::array<int, 3> DrawUpgradeTypes() {
    std::vector<int> left{0, 1, 2, 3};
    std::array<int, 3> drawn{};
    for (int& type : drawn) {
        // The upper end is exclusive, so the pick is a valid index; erasing it keeps the types
        // distinct.
        int pick = Random::Range(0, static_cast<int>(left.size()));
        type = left[static_cast<size_t>(pick)];
        left.erase(left.begin() + pick);
    }
    return drawn;
}

const char* UpgradeName(int type) {
    static const char* const kNames[kUpgradeTypes] = {"DAMAGE", "FIRERATE", "HEALTH", "SPEED"};
    return type >= 0 && type < kUpgradeTypes ? kNames[type] : "";
}

glm::vec3 SurvivalSpawnPoint(const glm::vec3& anchor, int direction) {
    glm::vec3 at = anchor;
    if (direction == 0 || direction == 1)
        at.x += static_cast<float>(Random::Range(-8, 8));
    else
        at.z += static_cast<float>(Random::Range(-5, 5));
    return at;
}

glm::vec3 ArenaSpawnPoint(const glm::vec3& gate) {
    glm::vec3 at = gate;
    at.x += Random::Range(-0.5f, 0.5f);
    at.z += Random::Range(-0.5f, 0.5f);
    return at;
}

double SecondsOfYear(const CivilDateTime& when) {
    return static_cast<double>(when.dayOfYear) * 86400.0 + when.hour * 3600.0 + when.minute * 60.0 + when.second;
}

namespace {

bool Unusable(float stored, double now) {
    // NaN would slip through both comparisons, hence the finite test.
    return !std::isfinite(stored) || stored <= 0.0f || static_cast<double>(stored) > now;
}

} // namespace

bool CooldownExpired(float stored, double now) {
    return Unusable(stored, now) || now - static_cast<double>(stored) >= kModeCooldown;
}

double CooldownLeft(float stored, double now) {
    if (Unusable(stored, now) || now - static_cast<double>(stored) > kModeCooldown) return 0.0;
    return std::max(0.0, static_cast<double>(stored) - now + kModeCooldown);
}

std::string FormatCountdown(double remaining) {
    remaining = std::max(0.0, remaining);
    // 125.7 seconds give 02:05.
    int minutes = static_cast<int>(std::floor(remaining / 60.0));
    int seconds = static_cast<int>(std::floor(std::fmod(remaining, 60.0)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

} // namespace fw::modes
