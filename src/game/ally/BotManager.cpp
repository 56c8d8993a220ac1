/*
 * Brings the ally and the drone into the stage and keeps their stored state in PlayerPrefs. Other
 * code reaches it through the GameSeams callbacks set in Awake, and Start restores what was
 * stored. A hire lasts two calls of CheckTimeAI, after which AIManager's SetActiveFasle resets the
 * stored values. The drone has no such count; once added, it returns at each scene start.
 */
#include "game/ally/BotManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefStore.h"
#include "engine/tween/Tween.h"
#include "game/GameSeams.h"
#include "game/ally/AIGunController.h"
#include "game/ally/AIManager.h"
#include "game/ally/AIMove.h"
#include "game/ally/AISkinManager.h"
#include "game/ally/Drone.h"
#include "game/data/Variable.h"
#include "game/stage/GameManager.h"

namespace fw {

void BotManager::Awake() {
    ins = this;
    auto& seams = GameSeams::Get();
    // These callbacks capture this, so they must not outlive the component; OnDestroy clears them.
    seams.addAI = [this] { AddAI(); };
    seams.checkTimeAI = [this] { CheckTimeAI(); };
    seams.addDrone = [this] { AddDrone(); };
    // Looks for AIManager on the very object passed, not on its parents. A caller that hits the
    // body child must pass the ally's root, or the hit is only logged.
    seams.hurtAIBot = [](GameObject* body) {
        if (AIManager* ally = body ? body->GetComponent<AIManager>() : nullptr)
            ally->CheckHp();
        else
            Log::Info("BotManager: a hit on something that is not the ally is ignored");
    };
    // Read through the manager, which is there while the ally and the drone are hidden.
    AIManager* ai = _aiManager;
    // The pointers are copied into the callbacks below, so the ally and the drone must be wired
    // before Awake runs. Parts that are null get no entries.
    auto* gun = ai ? ai->_aiGunController : nullptr;
    auto* skin = ai ? ai->_AISkinManager : nullptr;
    auto* move = ai ? ai->aiMove : nullptr;
    DroneController* drone = _droneController;
    if (ai) {
        inspect_.Field("AIManager.hp", [ai] { return ai->hp; });
        inspect_.Field("AIManager.hpCurrent", [ai] { return ai->hpCurrent; });
        inspect_.Field("AIManager.isDie", [ai] { return ai->isDie; });
        inspect_.Field("AIManager.canDamage", [ai] { return ai->canDamage; });
        inspect_.Call("AIManager.CheckHp", [ai] { ai->CheckHp(); });
        inspect_.Call("AIManager.SetActiveFasle", [ai] { ai->SetActiveFasle(); });
    }
    if (gun) {
        inspect_.Field("AIGunController.indexOfGun", [gun] { return gun->indexOfGun; });
        inspect_.Field("AIGunController.damage", [gun] { return gun->damage; });
        inspect_.Field("AIGunController.fireRateGun", [gun] { return gun->fireRateGun; });
    }
    if (skin) inspect_.Field("AISkinManager.idSKin", [skin] { return skin->idSKin; });
    if (move) inspect_.Field("AIMove.hasTarget", [move] { return move->enemyMinDistance != nullptr; });
    inspect_.Field("GameManager.enemiesOfAI",
                   [] { return GameManager::ins ? GameManager::ins->listEnemyOfAI.size() : size_t{0}; });
    inspect_.Field("GameManager.enemiesOfDrone",
                   [] { return GameManager::ins ? GameManager::ins->listEnemyODrone.size() : size_t{0}; });
    if (drone) {
        inspect_.Field("DroneController.startFollow", [drone] { return drone->startFollow; });
        inspect_.Field("DroneController.hasTarget", [drone] { return drone->Target != nullptr; });
        inspect_.Field("DroneController.canShoot", [drone] { return drone->canShoot; });
        inspect_.Field("DroneController.shots", [drone] { return drone->shots; });
    }
    inspect_.Call("BotManager.AddAI", [this] { AddAI(); });
    inspect_.Call("BotManager.AddDrone", [this] { AddDrone(); });
    inspect_.Call("BotManager.CheckTimeAI", [this] { CheckTimeAI(); });
}

void BotManager::Start() {
    int timeAI = PlayerPrefs::GetInt(Variable::TimeAI, 0);
    bool hired = PlayerPrefs::GetInt(Variable::IsAddAI, 0) == 1;
    if (hired && timeAI >= 2) {
        // A stop between the count and the reset left a hire that has ended: without
        // the reset here, hiring would stay locked out for good.
        Log::Info("BotManager: the stored hire had already ended; hiring is open again");
        PlayerPrefs::SetInt(Variable::TimeAI, 0);
        PlayerPrefs::SetInt(Variable::IsAddAI, 0);
        PlayerPrefs::Save();
        if (auto& show = GameSeams::Get().showAddAIBtn) show();
    } else if (hired && PlayerPrefs::GetInt(Variable::StageCurrentPlaypref, 1) >= kFirstStageWithAlly) {
        // A stored hire below the first ally stage is left as it is: the ally does not appear and
        // the count is not touched. With no stored stage the default of 1 applies, which is below
        // 7.
        AddAI();
    }
    if (PlayerPrefs::GetInt(Variable::IsAddDrone, 0) == 1) AddDrone();
}

void BotManager::OnDestroy() {
    inspect_.Clear();
    // The inspect entries belong to this instance and go in any case. The seams may by now belong
    // to a newer manager, so only the current one clears them.
    if (ins != this) return;
    ins = nullptr;
    auto& seams = GameSeams::Get();
    seams.addAI = nullptr;
    seams.checkTimeAI = nullptr;
    seams.addDrone = nullptr;
    seams.hurtAIBot = nullptr;
}

glm::vec3 BotManager::CharacterPosition(GameObject* fallback) const {
    GameObject* player = GameManager::ins ? GameManager::ins->Player : nullptr;
    if (player) return player->transform.position();
    return fallback ? fallback->transform.position() : glm::vec3(0.0f);
}

void BotManager::AddAI() {
    if (!AI || !_aiManager) {
        Log::Error("BotManager: this scene has no ally to hire");
        return;
    }
    glm::vec3 at = CharacterPosition(AI);
    // Placed before it is shown, so it doesn't appear at its old spot; the warp then puts the
    // agent at the same point without a walk.
    AI->transform.SetPosition(at);
    AI->SetActive(true);
    if (auto* agent = AI->GetComponent<NavMeshAgent>()) agent->Warp(at);
    // Runs for an ally that is already out as well: it refills the health, draws a new skin and
    // cancels a pending leave.
    _aiManager->StartInit();
}

void BotManager::CheckTimeAI() {
    // The first win reads 0, stores 1 and saves below. The second reads 1, stores 2 and ends the
    // hire, which sets the count back to 0.
    int t = PlayerPrefs::GetInt(Variable::TimeAI, 0);
    PlayerPrefs::SetInt(Variable::TimeAI, t + 1);
    if (t >= 1 && _aiManager) {
        // The leave writes the reset and saves it with the count, so no stop between
        // two saves can leave a finished hire stored as running.
        _aiManager->SetActiveFasle();
        return;
    }
    PlayerPrefs::Save();
}

void BotManager::AddDrone() {
    if (!Drone || !_droneController) {
        Log::Error("BotManager: this scene has no drone");
        return;
    }
    DroneController* drone = _droneController;
    // With following off and the agent disabled, nothing else moves the root while the tween lifts
    // it.
    drone->startFollow = false;
    glm::vec3 at = CharacterPosition(Drone);
    Drone->transform.SetPosition(at);
    if (drone->agent) drone->agent->SetEnabled(false);
    // An earlier call may have left the model raised. During the flight the root itself rises, so
    // a leftover offset would add to the height.
    if (drone->model) drone->model->transform.localPosition = glm::vec3(0.0f);
    Drone->SetActive(true);
    // The drone may be destroyed during the flight; the reference then yields null and the
    // completion does nothing.
    Ref<DroneController> ref(drone);
    // A second call within the flight would otherwise leave two tweens moving the same transform.
    Tweens::Kill(&Drone->transform);
    Tweens::Move(Drone->transform, at + glm::vec3(0.0f, DroneController::kHover, 0.0f),
                 static_cast<float>(kDroneFlight))
        .SetEase(Ease::InOutBack)
        .OnComplete([ref] {
            DroneController* d = ref.Get();
            if (!d) return;
            d->startFollow = true;
            // The agent keeps the drone on the ground from here; its model hovers instead.
            glm::vec3 hover{0.0f, DroneController::kHover, 0.0f};
            // The root drops by kHover and the model rises by the same amount, so the drone does
            // not jump on screen. The agent is enabled last, with the root back at ground height.
            d->transform().SetPosition(d->transform().position() - hover);
            if (d->model) d->model->transform.localPosition = hover;
            if (d->agent) d->agent->SetEnabled(true);
        });
    // Stored when the flight starts, so a scene left before it ends still brings the drone back
    // next time.
    PlayerPrefs::SetInt(Variable::IsAddDrone, 1);
    PlayerPrefs::Save();
}

} // namespace fw
