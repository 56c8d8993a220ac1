/*
 * Picks which look of the ally is visible, passes body contacts on as hits and holds its looping
 * shot sound. AIManager calls CheckSkin at every start with a random id from 1 to kLastSkin, and
 * AIBodyManager calls back into AIManager's CheckHp.
 */
#include "game/ally/AISkinManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "game/ally/AIManager.h"
#include "game/data/Variable.h"

namespace fw {

void AISkinManager::Awake() { ins = this; }

void AISkinManager::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void AISkinManager::CheckSkin(int id) {
    bool model = id >= 0 && id < kModelCount && id < static_cast<int>(listNewSKin.size()) && listNewSKin[id];
    bool variant = id >= kModelCount && id - kModelCount < static_cast<int>(listMatSkin.size()) &&
                   !listNewSKin.empty() && listNewSKin[0] && skinnedMeshRenderer;
    if (!model && !variant) {
        Log::Error("AISkinManager: skin " + std::to_string(id) + " has no model or material; model 0 is shown");
        id = 0;
    }
    // Taken before the first swap; later the renderer may already hold a variant's material, and
    // model 0 could not get its own back.
    if (!defaultMaterial_ && skinnedMeshRenderer) defaultMaterial_ = skinnedMeshRenderer->material;
    for (GameObject* m : listNewSKin)
        if (m) m->SetActive(false);
    idSKin = id;
    if (id < kModelCount) {
        // Checked again because the fallback to id 0 also arrives here, perhaps with an empty
        // list.
        if (id < static_cast<int>(listNewSKin.size()) && listNewSKin[id]) listNewSKin[id]->SetActive(true);
        // Model 0 wears its own material unless a variant asks otherwise.
        if (skinnedMeshRenderer && defaultMaterial_) skinnedMeshRenderer->material = defaultMaterial_;
        return;
    }
    listNewSKin[0]->SetActive(true);
    // The variant test above vouches for model 0, the renderer and the index: id 10 wears
    // listMatSkin[2].
    skinnedMeshRenderer->material = listMatSkin[id - kModelCount];
}

void AIBodyManager::OnTriggerEnter(Collider* other) {
    GameObject* o = other->gameObject();
    if (!aiManager) aiManager = gameObject()->GetComponentInParent<AIManager>();
    if (!aiManager) return;
    // CheckHp has its own guard time, so several contacts in quick succession cost one point.
    if (o->CompareTag(Variable::TagEnemyBomb) || o->CompareTag(Variable::TagEnemy)) aiManager->CheckHp();
}

void SoundAI::Awake() {
    ins = this;
    if (!bulletThunderSound) bulletThunderSound = gameObject()->GetComponent<AudioSource>();
}

void SoundAI::OnDestroy() {
    if (ins == this) ins = nullptr;
}

} // namespace fw
