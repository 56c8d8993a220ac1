#include "game/base/Door.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBox.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/visual/Visual.h"
#include "game/GameSeams.h"
#include "game/base/TowerManager.h"
#include "game/data/ObjectPool.h"
#include "game/data/Variable.h"
#include "game/economy/MissionManager.h"
#include "game/enemy/EnemyPunchEfx.h"
#include "game/stage/SpawnEnemy.h"

#include <algorithm>

namespace fw {
namespace {

constexpr float kHitCooldown = 1.5f;
// Heights of planks 0 to 3 on the door, top plank first.
constexpr float kPlankHeights[4] = {3.5f, 2.5f, 1.5f, 0.5f};

} // namespace

void Door::Awake() {
    // The barricade level is read here rather than at start so that the base
    // sees the raised maximum (and the door as damaged) from its first frame.
    float level = PlayerPrefs::GetFloat(Variable::LevelBarricadeCurrent, 1.0f);
    hp += level - 1.0f;
    if (TowerManager::ins)
        TowerManager::ins->listDoor.push_back(this);
}

void Door::Start() {
    spawnEnemy = gameObject()->GetComponent<SpawnEnemy>();
    SetGapOpen(isOpened);
}

void Door::SetGapOpen(bool open) {
    // Walkers pass the gap exactly while the door is down; the mesh itself stays as built.
    if (auto* gap = gameObject()->GetComponent<NavMeshBox>())
        gap->SetDoorOpen(open);
}

void Door::OnDestroy() {
    if (TowerManager::ins)
        TowerManager::ins->RemoveDoor(this);
}

void Door::UpdateHp(float damage) {
    // A broken door has nothing left to break.
    if (!canUpdateHp || isOpened)
        return;
    if (ObjectPool::ins) {
        if (GameObject* efx = ObjectPool::ins->GetPooledEnemyPunchEfx()) {
            efx->transform.SetPosition(transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
            efx->SetActive(true);
            // Its own hide hands it back to the pool; without it every hit would keep one more effect out.
            if (auto* punch = efx->GetComponent<EnemyPunchEfx>())
                punch->Init();
        }
    }
    canUpdateHp = false;
    StartRoutine(CooldownCor());
    hpCurrent -= damage;
    if (hpCurrent == 3.0f) {
        DropPlank(0);
    } else if (hpCurrent == 2.0f) {
        DropPlank(1);
    } else if (hpCurrent == 1.0f) {
        DropPlank(2);
    } else if (hpCurrent == 0.0f) {
        DropPlank(3);
        isOpened = true;
        if (doorMain)
            doorMain->SetActive(false);
        SetGapOpen(true);
        if (spawnEnemy)
            spawnEnemy->EnemyAttackPlayer();
    }
}

Routine Door::CooldownCor() {
    co_await Wait(kHitCooldown);
    canUpdateHp = true;
}

void Door::DropPlank(int index) {
    if (index >= static_cast<int>(doorPieceList.size()))
        return;
    GameObject* plank = doorPieceList[index];
    if (!plank || plank->GetComponent<Rigidbody>())
        return;
    // Knocked off the frame, it falls to the ground as a loose board.
    auto* box = plank->AddComponent<BoxCollider>();
    if (auto* mesh = plank->GetComponent<MeshRenderer>())
        box->size = mesh->size;
    plank->AddComponent<Rigidbody>()->useGravity = true;
}

void Door::BuildDoor() {
    if (PlayerPrefs::GetInt(Variable::IsSound, 1) == 1)
        if (auto& sound = GameSeams::Get().playSound)
            sound("repairDoorSound");
    MissionManager::IncreaseStatMission(Variable::RepairBarricadeDaily);
    MissionManager::IncreaseStatMission(Variable::RepairBarricadeAchievement);
    if (posBuildDoorCor)
        posBuildDoorCor->SetActive(false);
    for (GameObject* plank : doorPieceList)
        if (plank)
            scene()->Destroy(plank);
    doorPieceList.clear();
    isOpened = false;
    hpCurrent = hp;
    if (doorMain)
        doorMain->SetActive(true);
    SetGapOpen(false);
    // A second repair while planks are still flying in starts the set over.
    if (plankRoutine_)
        StopRoutine(plankRoutine_);
    plankRoutine_ = StartRoutine(BuildPlankCor());
    if (TowerManager::ins)
        TowerManager::ins->CheckRepairIndicator();
}

Routine Door::BuildPlankCor() {
    for (float y : kPlankHeights) {
        if (doorMain && plankTemplate) {
            GameObject* plank = plankTemplate.Instantiate(*scene(), doorMain);
            plank->SetActive(true);
            doorPieceList.push_back(plank);
            float degrees = static_cast<float>(Random::RangeInclusive(-10, 9));
            plank->transform.localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
            Tweens::LocalMove(plank->transform, glm::vec3(0.0f, y, 0.0f), Random::Range(0.0f, 0.5f))
                .SetEase(Ease::InOutQuad);
        }
        co_await Wait(Random::Range(0.0f, 0.2f));
    }
    plankRoutine_ = {};
    if (TowerManager::ins)
        TowerManager::ins->CheckFixAllDoor();
}

} // namespace fw
