#pragma once

#include "engine/core/GameObject.h"
#include "game/data/Variable.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <vector>

namespace fw {

// The ally's and the drone's shared way with their lists of enemies in range.
// The last listed unless another is strictly nearer; no wall test. Null for an empty list.
inline GameObject* NearestOf(const std::vector<GameObject*>& list, const glm::vec3& from) {
    if (list.empty()) return nullptr;
    GameObject* candidate = list.back();
    float best = glm::length(candidate->transform.position() - from);
    for (GameObject* enemy : list) {
        float d = glm::length(enemy->transform.position() - from);
        if (d < best) {
            candidate = enemy;
            best = d;
        }
    }
    return candidate;
}

// An enemy staying in a range volume is listed once.
inline void ListIfEnemy(std::vector<GameObject*>& list, GameObject* o) {
    if (o->CompareTag(Variable::TagEnemy) && std::find(list.begin(), list.end(), o) == list.end()) list.push_back(o);
}

} // namespace fw
