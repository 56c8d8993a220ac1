#pragma once

#include "game/base/BaseData.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// The description of the normal-mode scene as read from assets/scenes: the
// shared values (GamePlay.json) and one base and map per world
// (GamePlayWorld1.json, ...). Sides are always in the order top, bottom, left, right.
struct DoorSpec {
    float hp = 4.0f;
    std::optional<float> hpCurrent; // the door's hp when absent
    bool isOpened = false;
};

struct AnchorSpec {
    std::string kind;
    glm::vec3 at{0.0f}; // from the room's centre for room anchors, world point for the others
    std::string spot;   // an upgrade stand's spot tag ("PosUpgrade", "PosUpgradeAI", ...)
    int weapon = 0;     // a weapon pedestal's weapon id
};

struct RoomSpec {
    std::string name;
    glm::ivec2 cell{0};
    bool built = false;
    std::array<std::string, 4> links;     // neighbour room names, empty for none
    std::array<int, 4> sides{1, 1, 1, 1}; // shown variant of each side
    int spotSide = -1;                    // the side of the room's one upgrade spot, -1 for none
    int spotPrice = 0;
    std::array<DoorSpec, 4> doors;
    std::vector<AnchorSpec> anchors;
};

struct PropSpec {
    std::string kind;
    glm::vec2 at{0.0f};
};

struct WorldSpec {
    int world = 0;
    float roomSize = 10.0f;
    glm::vec4 groundColor{0.4f, 0.6f, 0.3f, 1.0f};
    glm::vec4 floorColor{0.8f, 0.7f, 0.6f, 1.0f};
    glm::vec4 wallColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 doorColor{0.5f, 0.35f, 0.2f, 1.0f};
    glm::vec4 propColor{0.3f, 0.45f, 0.25f, 1.0f};
    glm::vec2 groundSize{80.0f, 80.0f};
    std::vector<PropSpec> props;
    std::vector<RoomSpec> rooms;
    std::vector<AnchorSpec> anchors;

    // The world point of a room's centre.
    glm::vec3 RoomCentre(const RoomSpec& room) const;
    int RoomIndex(const std::string& name) const;
};

struct GamePlaySpec {
    std::vector<std::string> worlds;
    float doorHp = 4.0f;
    float gapWidth = 2.4f;
    float spawnDistance = 4.0f;
    float repairSpotDistance = 1.6f;
    float gemToFixAll = 20.0f;
    // Radii of the trigger volumes in which turrets and flame towers see enemies.
    float turretRange = 8.0f;
    float flameRange = 4.0f;
    std::vector<int> enemyAmounts;
    float allyHp = 3.0f;
    float allyRange = 6.0f;
    float droneRange = 7.0f;
};

// The description of a mode scene ("ModeSurvivor", "ModeArena"): a walled field, the
// points enemies come from (survival directions or arena gates, in table order) and its
// furniture.
struct ModeSceneSpec {
    int look = 0; // the world look, 0-based
    glm::vec4 groundColor{0.5f, 0.6f, 0.35f, 1.0f};
    glm::vec4 wallColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 propColor{0.3f, 0.45f, 0.25f, 1.0f};
    glm::vec2 groundSize{64.0f, 64.0f};
    float bound = 28.0f;    // the walls stand at +-bound on x and z
    float gateWidth = 3.0f; // the gap a gate leaves in its wall
    glm::vec3 playerStart{0.0f};
    glm::vec3 camera{0.0f, 18.0f, -12.0f};
    std::vector<glm::vec3> points;
    std::vector<PropSpec> props;
    std::vector<int> enemyAmounts;
};

inline constexpr const char* kSideNames[4] = {"top", "bot", "left", "right"};

// Reads the scene text `scenes/<address>.json` at once (scenes are built in one go).
// Nothing, with the reason in `error`, for a missing or malformed text.
std::optional<GamePlaySpec> LoadGamePlaySpec(const std::string& address, std::string* error);
std::optional<WorldSpec> LoadWorldSpec(const std::string& address, std::string* error);
// `pointsKey` names the list of spawn points ("listDirection", "listGate").
std::optional<ModeSceneSpec> LoadModeSceneSpec(const std::string& address, const std::string& pointsKey,
                                               std::string* error);

// Everything in which a world description breaks the base's rules: neighbour
// links that do not match the grid or each other, more than one upgrade spot
// in a room, a spot with no room across it, no built room.
std::vector<std::string> CheckWorld(const WorldSpec& world);
// Everything in which a layout disagrees with the world it belongs to: room
// count, built rooms, side variants, spots and their prices.
std::vector<std::string> CheckLayoutAgrees(const WorldSpec& world, const BaseDataList& layout);

} // namespace fw
