#include "app/ModeBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/Layers.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/modes/Survival.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr int kDirections = 24;
// How far ahead a choice is judged: about the time the character needs to turn and get going.
constexpr float kLookAhead = 0.7f;
// Closer than this, an enemy is about to strike (a blow lands inside one unit; a blast reaches a little further).
constexpr float kDanger = 3.2f;
constexpr float kWallMargin = 3.5f;
constexpr float kWallWeight = 10.0f;
// Leaving the gun's reach costs this much per unit; going round the field weighs more while it reaches.
constexpr float kReachWeight = 0.8f;
constexpr float kHeadingWeight = 2.0f;
// The pack must lie clearly on one side before the player turns round.
constexpr float kPackHysteresis = 0.3f;
// Where an enemy shot lands: its marker on the ground, and how wide the splash is.
constexpr float kShotSplash = 1.6f;
// Farther than this, an enemy does not change where the player walks.
constexpr float kSight = 12.0f;
// The circle the player runs, as a share of the field's half size.
constexpr float kOrbit = 0.6f;
constexpr int kTurnOverFrames = 40;

glm::vec2 Flat(const glm::vec3& v) { return glm::vec2(v.x, v.z); }

glm::vec2 Unit(glm::vec2 v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

bool Alive(const EnemyComponent* e) {
    return !e->isDie && e->hpCurent > 0.0f && e->gameObject()->activeInHierarchy();
}

// The field's walls stand at plus or minus its half size; each piece lies on one of the four lines.
float FieldBound() {
    GameObject* field = SceneManager::Find("Field");
    if (!field) return 0.0f;
    float bound = 0.0f;
    for (GameObject* piece : field->children()) {
        if (piece->name.rfind("Wall", 0) != 0) continue;
        glm::vec3 at = piece->transform.position();
        float line = std::max(std::fabs(at.x), std::fabs(at.z));
        bound = bound == 0.0f ? line : std::min(bound, line);
    }
    return bound;
}

} // namespace

bool ModeBot::Blocked(const glm::vec3& me, glm::vec2 dir, float length) const {
    if (!PlayerManager::ins) return false;
    glm::vec3 d(dir.x, 0.0f, dir.y);
    return PhysicsWorld::Of(*PlayerManager::ins->scene())
        .Raycast(me + glm::vec3(0.0f, 0.5f, 0.0f), d, length, Layers::Mask(Layers::Wall), nullptr, false);
}

float ModeBot::Danger(glm::vec2 p, float lead, const std::vector<Threat>& threats, float* nearest) const {
    float cost = 0.0f;
    for (const Threat& t : threats) {
        glm::vec2 e = Flat(t.at);
        // The enemy walks at the player meanwhile.
        float gap = glm::length(p - e);
        glm::vec2 ahead = e + Unit(p - e) * std::min(t.speed * lead, std::max(0.0f, gap - 0.8f));
        float d = glm::length(p - ahead);
        if (nearest) *nearest = std::min(*nearest, d);
        if (d < kDanger) cost += t.weight * (kDanger - d) * (kDanger - d);
    }
    return cost;
}

float ModeBot::Score(const glm::vec3& me, glm::vec2 dir, glm::vec2 heading, float reach, bool inReach,
                     const std::vector<Threat>& threats, const GameObject* item) const {
    float speed = PlayerController::ins ? PlayerController::ins->speed : 2.5f;
    glm::vec2 from = Flat(me);
    glm::vec2 p = from + dir * speed * kLookAhead;
    float nearest = 1e9f;
    // Judged halfway too, so a way that runs through an enemy is not taken for the open field beyond it.
    float cost = Danger(p, kLookAhead, threats, &nearest) +
                 0.7f * Danger(from + dir * speed * kLookAhead * 0.5f, kLookAhead * 0.5f, threats, nullptr);
    // The gun only fires at what is inside its sphere: stay where the nearest enemy is within it.
    if (!threats.empty() && nearest > reach - 0.7f) cost += kReachWeight * (nearest - (reach - 0.7f));
    // Walls and corners end a chase badly.
    if (bound_ > 0.0f) {
        float room = bound_ - kWallMargin;
        for (float c : {p.x, p.y})
            if (std::fabs(c) > room) cost += kWallWeight * (std::fabs(c) - room) * (std::fabs(c) - room);
    }
    if (Blocked(me, dir, speed * kLookAhead + 0.6f)) cost += 8.0f;
    cost += 0.35f * (1.0f - glm::dot(dir, last_));
    cost += (inReach ? kHeadingWeight : kHeadingWeight / 2.0f) * (1.0f - glm::dot(dir, heading));
    if (ObjectPool::ins)
        for (const GameObject* mark : ObjectPool::ins->listCrossHair)
            if (mark->activeSelf()) {
                float d = glm::length(p - Flat(mark->transform.position()));
                if (d < kShotSplash) cost += 3.0f * (kShotSplash - d);
            }
    if (item) {
        glm::vec2 to = Unit(Flat(item->transform.position()) - from);
        cost -= 1.5f * glm::dot(dir, to);
    }
    return cost;
}

glm::vec2 ModeBot::Steer() {
    if (!PlayerController::ins || !PlayerManager::ins || PlayerManager::ins->isDie) return glm::vec2(0.0f);
    if (bound_ == 0.0f) bound_ = FieldBound();
    glm::vec3 me = PlayerController::ins->gameObject()->transform.position();

    std::vector<Threat> threats;
    const EnemyComponent* hunted = nullptr;
    float huntedAt = 1e9f;
    for (EnemyComponent* e : EnemyRegistry::Live()) {
        if (!Alive(e)) continue;
        glm::vec3 at = e->transform().position();
        float d = glm::length(Flat(at - me));
        if (d < huntedAt) huntedAt = d, hunted = e;
        if (d > kSight) continue;
        float speed = e->agent ? e->agent->speed : e->speed;
        // A giant's blow and a bomber's blast cost more than one punch.
        float weight = e->damageEnemy > 1.0f ? 1.6f : 1.0f;
        threats.push_back({at, speed, weight});
    }

    float reach = 6.0f;
    if (GunController* gun = PlayerManager::ins->gunController; gun && gun->rangeGun) reach = gun->rangeGun->radius;

    // The health item once hurt, any item while nothing is close.
    const GameObject* item = nullptr;
    bool hurt = PlayerManager::ins->hpCurrent < PlayerManager::ins->hp;
    // Only survival drops items, and its manager knows whether one lies on the field: no search otherwise.
    const ModeSurvivorManaager* drops = ModeSurvivorManaager::ins;
    bool anyItem = drops && (drops->isExistItemHealth || drops->isExistItemBoomb);
    for (const char* tag : {Variable::TagHealthItem, Variable::TagBoombItem}) {
        if (!anyItem || (tag == Variable::TagHealthItem && !hurt)) continue;
        if (GameObject* found = SceneManager::FindWithTag(tag); found && found->activeInHierarchy()) {
            item = found;
            break;
        }
    }
    if (!item && anyItem) {
        bool close = std::any_of(threats.begin(), threats.end(),
                                 [&](const Threat& t) { return glm::length(Flat(t.at - me)) < 5.0f; });
        if (!close)
            for (const char* tag : {Variable::TagBoombItem, Variable::TagHealthItem})
                if (GameObject* found = SceneManager::FindWithTag(tag); found && found->activeInHierarchy()) {
                    item = found;
                    break;
                }
    }

    if (threats.empty() && !item) {
        // The last ones far off (held up behind a rock): go and get them, or else wait in the middle.
        glm::vec2 to = hunted ? Flat(hunted->transform().position() - me) : -Flat(me);
        if (glm::length(to) < 1.5f) return glm::vec2(0.0f);
        glm::vec2 dir = Unit(to);
        if (Blocked(me, dir, 1.5f)) dir = glm::vec2(-dir.y, dir.x) * turn_;
        last_ = dir;
        return dir;
    }

    // The way round the field: along a wide circle about its middle, drawn back onto it when off.
    glm::vec2 from = Flat(me);
    float r = glm::length(from);
    float orbit = bound_ > 0.0f ? bound_ * kOrbit : 8.0f;
    glm::vec2 radial = r > 0.5f ? from / r : glm::vec2(-last_.y, last_.x);
    // Round the way that leads off from the pack.
    glm::vec2 pack(0.0f);
    for (const Threat& t : threats) {
        glm::vec2 off = from - Flat(t.at);
        float d = std::max(glm::length(off), 0.5f);
        pack += off / (d * d);
    }
    glm::vec2 ccw(-radial.y, radial.x);
    float lead = glm::dot(ccw, Unit(pack));
    if (std::fabs(lead) > kPackHysteresis) turn_ = lead > 0.0f ? 1.0f : -1.0f;
    glm::vec2 tangent = turn_ * ccw;
    glm::vec2 heading = Unit(tangent + radial * std::clamp((orbit - r) / orbit * 2.0f, -1.5f, 1.5f));

    glm::vec2 best = last_;
    float bestCost = 1e30f;
    for (int i = 0; i < kDirections; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / kDirections;
        glm::vec2 dir(std::cos(a), std::sin(a));
        float cost = Score(me, dir, heading, reach, huntedAt <= reach, threats, item);
        if (cost < bestCost) bestCost = cost, best = dir;
    }
    // Enemies ahead on the circle for a while: go round the other way.
    against_ = glm::dot(best, tangent) < -0.2f ? against_ + 1 : 0;
    if (against_ > kTurnOverFrames) {
        turn_ = -turn_;
        against_ = 0;
    }
    last_ = best;
    return best;
}

} // namespace fw
