#pragma once

#include "engine/core/Component.h"
#include "game/base/ById.h"

#include <vector>

namespace fw {

class FireRange;
class GameObject;

// A trap site's flamethrower: it turns its nozzle to the nearest enemy in its
// trigger volume and burns in cycles of 3 s on and 2.5 s off while one is there.
class FlameTower : public Component, public ById<FlameTower> {
public:
    int id = 0; // its trap site's id
    GameObject* FlameRange = nullptr;
    FireRange* _fireRange = nullptr;
    GameObject* EfxFire = nullptr;
    std::vector<GameObject*> enemyCanFireList;
    GameObject* Target = nullptr;
    bool canShoot = true;

    static constexpr double kBurnSeconds = 3.0;
    static constexpr double kPauseSeconds = 2.5;

    bool burning() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    Routine TargetCor();
    Routine FlameCor(float flameDamage, float interval);
    bool PlayerDead() const;

    RoutineHandle flameCor_;
};

// A trap site's spike trap: its spike volume (tagged "TrapRange") hurts each
// enemy once per entry; the enemy applies the damage itself.
class Trap : public Component {
public:
    GameObject* trapRange = nullptr;
};

} // namespace fw
