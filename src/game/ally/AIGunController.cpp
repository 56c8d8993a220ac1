/*
 * Sets up the inherited shooter for the ally: Awake ties its callbacks to the ally's movement,
 * target list and death checks, and Update calls Shoot. Init draws a gun id and SetGun takes it
 * up, showing the model at once and setting stats and range when the table row arrives.
 */
#include "game/ally/AIGunController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/GameSeams.h"
#include "game/ally/AIManager.h"
#include "game/ally/AIMove.h"
#include "game/ally/AISkinManager.h"
#include "game/data/Tables.h"
#include "game/stage/GameManager.h"

#include <array>

namespace fw {
namespace {

// An empty slot counts as alive.
bool CharacterDead() {
    auto& dead = GameSeams::Get().isPlayerDead;
    return dead && dead();
}

} // namespace

const GunController::GunRow& AIGunController::RowOfAI(int id) {
    using G = GunController;
    // Built once from the character's rows; gun n sits at index n - 1, so r[7] is gun 8.
    static const std::array<GunRow, kGunCount> rows = [] {
        std::array<GunRow, kGunCount> r{};
        for (int i = 1; i <= kGunCount; ++i) r[i - 1] = RowOf(i);
        // The missile pod fires plain shots five times as often, from the muzzle.
        r[7] = {FiringRoutine::Single, 0, 1000.0f, &G::akShootPosOrigin, true, 0.2f};
        r[13].force = 800.0f;
        r[13].intervalScale = 2.0f;
        r[17].intervalScale = 2.0f;
        return r;
    }();
    return id >= 1 && id <= kGunCount ? rows[id - 1] : RowOf(id);
}

void AIGunController::Awake() {
    ins = this;
    if (!aiMove) aiMove = gameObject()->GetComponent<AIMove>();
    if (!aiManager) aiManager = gameObject()->GetComponent<AIManager>();
    if (!soundAI) soundAI = gameObject()->GetComponent<SoundAI>();
    // The callbacks read aiMove and aiManager at each call, so a pointer changed after Awake is
    // followed, and a null one gives no target.
    shooter.target = [this] { return aiMove ? aiMove->enemyMinDistance : nullptr; };
    shooter.inRange = [] { return GameManager::ins ? &GameManager::ins->listEnemyOfAI : nullptr; };
    shooter.sight = [this] { return aiMove && aiMove->CheckEnemyRaycast(); };
    shooter.down = [this] { return CharacterDead() || (aiManager && aiManager->IsLeaving()); };
    shooter.thunderSound = [this](bool play) {
        AudioSource* source = soundAI ? soundAI->bulletThunderSound : nullptr;
        if (!source) return;
        if (play)
            source->Play();
        else
            source->Pause();
    };
    shooter.coolDownGate = false;
    shooter.blastShown = 0.2;
    shooter.swingShown = 0.1;
    shooter.turnWithEachShot = true;
    shooter.damageLevel = Variable::LevelDamageAICurrent;
    shooter.fireRateLevel = Variable::LevelFireRateAICurrent;
    shooter.rowOf = &AIGunController::RowOfAI;
}

// The gun is drawn by the ally's start, never from the store.
void AIGunController::Start() {}

void AIGunController::Update() { Shoot(); }

void AIGunController::OnDestroy() {
    // Another copy may have taken `ins` in its own Awake; that one stays registered.
    if (ins == this) ins = nullptr;
}

Task<> AIGunController::Init() { return SetGun(Random::RangeInclusive(1, kLastDrawnGun)); }

Task<> AIGunController::SetGun(int id) {
    // The object can be destroyed during the wait below, so a Ref is kept to test for that.
    Ref<AIGunController> self(this);
    StopGun();
    canShoot = true;
    indexOfGun = id;
    ShowModelOf(id);
    const GunStatsData* row = nullptr;
    try {
        row = co_await GunStats::GetData(id);
    } catch (const TaskError&) {
        // A failed load is treated like a missing row: logged below, with stats and range left
        // unset.
        row = nullptr;
    }
    // Drops a late result: if gun 5 is requested while gun 3's row is loading, indexOfGun is 5 and
    // the first call ends here. `self` is tested first, since reading indexOfGun needs a living
    // object.
    if (!self || indexOfGun != id) co_return;
    if (!row) {
        // The engagement finds no row either and holds fire.
        Log::Error("AIGunController: gun " + std::to_string(id) + " has no table row; the ally holds its fire");
        co_return;
    }
    gunStats = *row;
    SetRange(*row);
}

} // namespace fw
