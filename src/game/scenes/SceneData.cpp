/*
 * Turns scene JSON into specs and checks the result for contradictions. A loader reads and parses
 * the text, copies the fields over the defaults in the spec, and lets the helpers throw on bad
 * values; its own catch turns that into an empty result and a message starting with the address.
 * The two check functions work on a loaded world and return a list of problems, empty when they
 * find none. Sides are held as indices 0 to 3 in the order top, bottom, left, right, which the
 * loaders and checks share.
 */
#include "game/scenes/SceneData.h"

#include "engine/assets/AssetStore.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace fw {
namespace {

using nlohmann::json;

// The step in cells to the neighbour on each side, in side index order. Opposite sides must stay
// next to each other as pairs 0-1 and 2-3, because CheckWorld finds the opposite side by flipping
// the lowest bit.
const glm::ivec2 kSideStep[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// An unknown name throws, so a misspelt side rejects the whole description instead of being
// dropped.
int SideIndex(const std::string& name) {
    for (int i = 0; i < 4; ++i)
        if (name == kSideNames[i])
            return i;
    throw std::runtime_error("unknown side '" + name + "'");
}

// A missing key gives the default, but a key with a value that is not a number throws, so a
// mistyped entry is not quietly replaced.
float Num(const json& j, const char* key, float def) {
    auto it = j.find(key);
    if (it == j.end())
        return def;
    if (!it->is_number())
        throw std::runtime_error(std::string(key) + ": number expected");
    return it->get<float>();
}

// Follows the same rule as Num: absent means the default, while a wrong shape is an error. Alpha
// has to be written out, since three numbers are refused.
glm::vec4 Colour(const json& palette, const char* key, glm::vec4 def) {
    auto it = palette.find(key);
    if (it == palette.end())
        return def;
    if (!it->is_array() || it->size() != 4)
        throw std::runtime_error(std::string(key) + ": four numbers expected");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

// The short form leaves out the height: [3, 7] becomes (3, 0, 7), with the second number going to
// z. The long form [3, 1, 7] gives (3, 1, 7).
glm::vec3 Point(const json& at) {
    if (!at.is_array() || (at.size() != 2 && at.size() != 3))
        throw std::runtime_error("at: [x, z] or [x, y, z] expected");
    if (at.size() == 2)
        return {at[0].get<float>(), 0.0f, at[1].get<float>()};
    return {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
}

// No "anchors" key gives an empty list. An entry must have "kind" and "at", while "spot" and
// "weapon" fall back to an empty string and 0.
std::vector<AnchorSpec> Anchors(const json& j) {
    std::vector<AnchorSpec> out;
    if (auto it = j.find("anchors"); it != j.end())
        for (const auto& a : *it)
            out.push_back({a.at("kind").get<std::string>(), Point(a.at("at")), a.value("spot", std::string()),
                           a.value("weapon", 0)});
    return out;
}

// Handles both ways of failing before any field is read: text that could not be loaded, which
// passes on the store's own message, and text that is not valid JSON. `error` may be null, in
// which case the caller just gets the empty result.
std::optional<json> ReadScene(const std::string& address, std::string* error) {
    AssetText t = AssetStore::LoadText("scenes", address);
    if (!t.ok) {
        if (error)
            *error = t.error;
        return std::nullopt;
    }
    try {
        return json::parse(t.text);
    } catch (const std::exception& e) {
        if (error)
            *error = address + ": " + e.what();
        return std::nullopt;
    }
}

} // namespace

// The second cell coordinate runs along world z. With a room size of 10, cell (2, -1) has its
// centre at (20, 0, -10).
glm::vec3 WorldSpec::RoomCentre(const RoomSpec& room) const {
    return {static_cast<float>(room.cell.x) * roomSize, 0.0f, static_cast<float>(room.cell.y) * roomSize};
}

// Returns the first room with that name, or -1, which callers must test before using it as an
// index.
int WorldSpec::RoomIndex(const std::string& name) const {
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::optional<GamePlaySpec> LoadGamePlaySpec(const std::string& address, std::string* error) {
    auto j = ReadScene(address, error);
    if (!j)
        return std::nullopt;
    try {
        GamePlaySpec spec;
        // "worlds" and "door" are required, and at() throws when one is missing. The sections
        // further down are optional and leave the spec's defaults standing.
        spec.worlds = j->at("worlds").get<std::vector<std::string>>();
        const json& door = j->at("door");
        spec.doorHp = Num(door, "hp", spec.doorHp);
        spec.gapWidth = Num(door, "gapWidth", spec.gapWidth);
        spec.spawnDistance = Num(door, "spawnDistance", spec.spawnDistance);
        spec.repairSpotDistance = Num(door, "repairSpotDistance", spec.repairSpotDistance);
        spec.gemToFixAll = Num(*j, "gemToFixAll", spec.gemToFixAll);
        if (auto it = j->find("defences"); it != j->end()) {
            spec.turretRange = Num(*it, "turretRange", spec.turretRange);
            spec.flameRange = Num(*it, "flameRange", spec.flameRange);
        }
        // Leaving out "poolEnemy" keeps the default amounts, but once the section is there it must
        // contain "amounts".
        if (auto it = j->find("poolEnemy"); it != j->end())
            spec.enemyAmounts = it->at("amounts").get<std::vector<int>>();
        if (auto it = j->find("ally"); it != j->end()) {
            spec.allyHp = Num(*it, "hp", spec.allyHp);
            spec.allyRange = Num(*it, "range", spec.allyRange);
        }
        if (auto it = j->find("drone"); it != j->end())
            spec.droneRange = Num(*it, "range", spec.droneRange);
        return spec;
    } catch (const std::exception& e) {
        if (error)
            *error = address + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<WorldSpec> LoadWorldSpec(const std::string& address, std::string* error) {
    auto j = ReadScene(address, error);
    if (!j)
        return std::nullopt;
    try {
        WorldSpec w;
        w.world = j->at("world").get<int>();
        w.roomSize = Num(*j, "roomSize", w.roomSize);
        if (auto it = j->find("palette"); it != j->end()) {
            w.groundColor = Colour(*it, "ground", w.groundColor);
            w.floorColor = Colour(*it, "floor", w.floorColor);
            w.wallColor = Colour(*it, "wall", w.wallColor);
            w.doorColor = Colour(*it, "door", w.doorColor);
            w.propColor = Colour(*it, "prop", w.propColor);
        }
        // The map is optional, but if present it must give the ground size. Only x and z of a
        // prop's position are kept, so a height written there has no effect.
        if (auto it = j->find("map"); it != j->end()) {
            const auto& g = it->at("ground");
            w.groundSize = {g.at(0).get<float>(), g.at(1).get<float>()};
            if (auto p = it->find("props"); p != it->end())
                for (const auto& prop : *p) {
                    glm::vec3 at = Point(prop.at("at"));
                    w.props.push_back({prop.at("kind").get<std::string>(), {at.x, at.z}});
                }
        }
        for (const auto& r : j->at("rooms")) {
            RoomSpec room;
            room.name = r.at("name").get<std::string>();
            const auto& cell = r.at("cell");
            room.cell = {cell.at(0).get<int>(), cell.at(1).get<int>()};
            room.built = r.value("built", false);
            // The keys are side names and the values room names. The names are stored unchecked,
            // because a link may point to a room further down the list; CheckWorld resolves them
            // once the rooms are loaded.
            if (auto it = r.find("links"); it != r.end())
                for (auto& [side, name] : it->items())
                    room.links[SideIndex(side)] = name.get<std::string>();
            if (auto it = r.find("sides"); it != r.end())
                for (auto& [side, v] : it->items()) {
                    // Variant 3 is the one that shows the upgrade spot, as the checks in
                    // CheckWorld count it. A value outside 0 to 3 rejects the whole world.
                    int index = v.get<int>();
                    if (index < 0 || index > 3)
                        throw std::runtime_error(room.name + ": side variant out of 0 to 3");
                    room.sides[SideIndex(side)] = index;
                }
            // The side and the price are required together, so a room cannot load with a spot that
            // has one and lacks the other.
            if (auto it = r.find("spot"); it != r.end()) {
                room.spotSide = SideIndex(it->at("side").get<std::string>());
                room.spotPrice = it->at("price").get<int>();
            }
            if (auto it = r.find("doors"); it != r.end())
                for (auto& [side, d] : it->items()) {
                    DoorSpec& spec = room.doors[SideIndex(side)];
                    spec.hp = Num(d, "hp", spec.hp);
                    // hpCurrent is set only when the key is written, so a door without it keeps
                    // the field's initial state and differs from one written with 0. The default
                    // passed to Num is therefore not used.
                    if (d.contains("hpCurrent"))
                        spec.hpCurrent = Num(d, "hpCurrent", 0.0f);
                    spec.isOpened = d.value("isOpened", false);
                }
            room.anchors = Anchors(r);
            w.rooms.push_back(std::move(room));
        }
        w.anchors = Anchors(*j);
        return w;
    } catch (const std::exception& e) {
        if (error)
            *error = address + ": " + e.what();
        return std::nullopt;
    }
}

// The caller names the key that holds its points, which lets modes with differently named lists
// share one loader. The points, like the ground size, are required.
std::optional<ModeSceneSpec> LoadModeSceneSpec(const std::string& address, const std::string& pointsKey,
                                               std::string* error) {
    auto j = ReadScene(address, error);
    if (!j)
        return std::nullopt;
    try {
        ModeSceneSpec m;
        m.look = j->value("look", m.look);
        if (auto it = j->find("palette"); it != j->end()) {
            m.groundColor = Colour(*it, "ground", m.groundColor);
            m.wallColor = Colour(*it, "wall", m.wallColor);
            m.propColor = Colour(*it, "prop", m.propColor);
        }
        const auto& g = j->at("ground");
        m.groundSize = {g.at(0).get<float>(), g.at(1).get<float>()};
        m.bound = Num(*j, "bound", m.bound);
        m.gateWidth = Num(*j, "gateWidth", m.gateWidth);
        if (j->contains("playerStart"))
            m.playerStart = Point(j->at("playerStart"));
        if (j->contains("camera"))
            m.camera = Point(j->at("camera"));
        for (const auto& p : j->at(pointsKey))
            m.points.push_back(Point(p));
        if (auto p = j->find("props"); p != j->end())
            for (const auto& prop : *p) {
                glm::vec3 at = Point(prop.at("at"));
                m.props.push_back({prop.at("kind").get<std::string>(), {at.x, at.z}});
            }
        if (auto it = j->find("poolEnemy"); it != j->end())
            m.enemyAmounts = it->at("amounts").get<std::vector<int>>();
        // A missing key has already thrown above; this catches a list that is present but empty.
        // Both end in the catch below, so a returned spec has at least one point.
        if (m.points.empty())
            throw std::runtime_error(pointsKey + ": at least one point expected");
        return m;
    } catch (const std::exception& e) {
        if (error)
            *error = address + ": " + e.what();
        return std::nullopt;
    }
}

// Collects the problems it finds instead of stopping at the first, so one run can show several
// mistakes in a map.
std::vector<std::string> CheckWorld(const WorldSpec& world) {
    std::vector<std::string> problems;
    bool anyBuilt = false;
    for (const RoomSpec& room : world.rooms) {
        anyBuilt = anyBuilt || room.built;
        for (int s = 0; s < 4; ++s) {
            std::string where = room.name + "." + kSideNames[s];
            // Finds the room whose cell is one step away on this side, or leaves -1 at the edge of
            // the map. For a room at (0, 0) the top side looks for cell (0, 1).
            int across = -1;
            for (size_t k = 0; k < world.rooms.size(); ++k)
                if (world.rooms[k].cell == room.cell + kSideStep[s])
                    across = static_cast<int>(k);
            const std::string& link = room.links[s];
            // A side without a link is fine at the outer edge, but two rooms that touch must be
            // linked. The remaining link checks need a name, so they are skipped.
            if (link.empty()) {
                if (across >= 0)
                    problems.push_back(where + ": no link to " + world.rooms[across].name + " across it");
                continue;
            }
            // The name must be resolved before the comparisons below, since `linked` is used as an
            // index into the rooms.
            int linked = world.RoomIndex(link);
            if (linked < 0) {
                problems.push_back(where + ": links to unknown room " + link);
                continue;
            }
            // This also reports a link that leads off the edge, where `across` is still -1.
            if (linked != across)
                problems.push_back(where + ": " + link + " is not the room across this side");
            int back = s ^ 1; // top<->bot, left<->right
            // Links must run both ways: if A names B on its top side, B has to name A on its
            // bottom side, where 0 ^ 1 is 1.
            if (world.rooms[linked].links[back] != room.name)
                problems.push_back(where + ": " + link + " does not link back");
        }
        // A negative spotSide means the room has no spot. Otherwise the side must link to a room,
        // which is what the spot builds, and must show variant 3.
        if (room.spotSide >= 0) {
            if (room.links[room.spotSide].empty())
                problems.push_back(room.name + ": its upgrade spot builds nothing");
            if (room.sides[room.spotSide] != 3)
                problems.push_back(room.name + ": its upgrade spot side does not show the spot");
        }
        // Looks at the same rule from the other end: it counts the sides showing variant 3, so a
        // second spot, or one that has no "spot" entry behind it, is found as well.
        int spots = 0;
        for (int v : room.sides)
            spots += v == 3;
        if (spots > 1)
            problems.push_back(room.name + ": more than one upgrade spot");
        if (spots == 1 && room.spotSide < 0)
            problems.push_back(room.name + ": a side shows a spot with no price");
    }
    if (!anyBuilt)
        problems.push_back("world " + std::to_string(world.world) + ": no room is built at the start");
    return problems;
}

// Compares the world description with the layout data, room by room. Rooms are paired by position
// and not by name, so both lists must keep the same order.
std::vector<std::string> CheckLayoutAgrees(const WorldSpec& world, const BaseDataList& layout) {
    std::vector<std::string> problems;
    // With different counts the pairing by index means nothing and could run past the shorter
    // list, so this is the one problem that ends the check early.
    if (layout.baseDataList.size() != world.rooms.size()) {
        problems.push_back("layout has " + std::to_string(layout.baseDataList.size()) + " rooms, the world " +
                           std::to_string(world.rooms.size()));
        return problems;
    }
    for (size_t i = 0; i < world.rooms.size(); ++i) {
        const RoomSpec& room = world.rooms[i];
        const BaseData& b = layout.baseDataList[i];
        if (b.isActive != room.built)
            problems.push_back(room.name + ": built differs");
        // Puts the four named fields into side index order so they can be compared with room.sides
        // in a loop.
        const int sides[4] = {b.top, b.bot, b.left, b.right};
        for (int s = 0; s < 4; ++s)
            if (sides[s] != room.sides[s])
                problems.push_back(room.name + "." + kSideNames[s] + ": variant differs");
        const auto& spots = b.listDoorUpdate.listDoorUpdate;
        // A room with a spot must have exactly one entry in the layout, and a room without a spot
        // none. The price is compared only after the count has matched, so spots[0] is not read
        // from an empty list.
        size_t expected = room.spotSide >= 0 ? 1 : 0;
        if (spots.size() != expected) {
            problems.push_back(room.name + ": " + std::to_string(spots.size()) + " spot entries");
        } else if (expected == 1 && spots[0].goldToUpdateTotal != room.spotPrice) {
            problems.push_back(room.name + ": spot price differs");
        }
    }
    return problems;
}

} // namespace fw
