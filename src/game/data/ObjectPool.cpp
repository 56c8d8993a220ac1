/*
 * Keeps reusable GameObjects in lists, one list per projectile kind and one per row of
 * kSinglePools, and hands out an inactive one on request. Start fills the lists with deactivated
 * copies; later each getter goes through TakeFromPool, which reuses a free object or grows the
 * list through AddPoolCopy. The single getters pass a fixed row number to TakeSingle, so the row
 * order of the table and those numbers must stay in step. PoolEnemy uses the same two free
 * functions for its own lists.
 */
#include "game/data/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <string>

namespace fw {
namespace {

// One row ties a list to its template through member pointers, so Start and TakeSingle can serve
// the single pools with one piece of code. The two name strings are used for the log text alone.
struct SinglePool {
    const char* listName;
    const char* getterName;
    Template ObjectPool::*tpl;
    std::vector<GameObject*> ObjectPool::*list;
    int madeAtStart;
};

// Every single pool with the copies it makes at start.
constexpr SinglePool kSinglePools[ObjectPool::kSinglePoolCount] = {
    {"ListBoomLavaPool", "GetPooledBoomLava", &ObjectPool::boomLavaTemplate, &ObjectPool::ListBoomLavaPool, 100},
    {"listReaperBulletPolled", "GetPoolerReaperBullet", &ObjectPool::reaperBulletTemplate,
     &ObjectPool::listReaperBulletPolled, 20},
    {"listThunderBulletPooled", "GetPooledThunderBullet", &ObjectPool::thunderBulletTemplate,
     &ObjectPool::listThunderBulletPooled, 20},
    {"listSunAOEPooled", "GetPooledSunAOE", &ObjectPool::sunAOETemplate, &ObjectPool::listSunAOEPooled, 20},
    {"listCoinPooled", "GetPooledCoin", &ObjectPool::coinTemplate, &ObjectPool::listCoinPooled, 50},
    {"listBulletEnemyPooled", "GetPooledBulletEnemy", &ObjectPool::bulletEnemyTemplate,
     &ObjectPool::listBulletEnemyPooled, 20},
    {"listIndicator", "GetPooledIndicator", &ObjectPool::indicatorTemplate, &ObjectPool::listIndicator, 10},
    {"listBombIndicator", "GetPooledBombItemIndicator", &ObjectPool::bombIndicatorTemplate,
     &ObjectPool::listBombIndicator, 10},
    {"listHelthIndicator", "GetPooledHealthItemIndicator", &ObjectPool::helthIndicatorTemplate,
     &ObjectPool::listHelthIndicator, 10},
    {"listRepairIndicator", "GetPooledRepairIndicator", &ObjectPool::repairIndicatorTemplate,
     &ObjectPool::listRepairIndicator, 10},
    {"listCrossHair", "GetPooledCrossHair", &ObjectPool::crossHairTemplate, &ObjectPool::listCrossHair, 10},
    {"listText3D", "GetPooledText3D", &ObjectPool::text3DTemplate, &ObjectPool::listText3D, 10},
    {"listEnemyPunchEfx", "GetPooledEnemyPunchEfx", &ObjectPool::enemyPunchEfxTemplate,
     &ObjectPool::listEnemyPunchEfx, 10},
    {"listHitEffect", "GetPooledHitEffect", &ObjectPool::hitEffectTemplate, &ObjectPool::listHitEffect, 10},
    {"listEfxCoinCollide", "GetPooledEfxCoinCollide", &ObjectPool::efxCoinCollideTemplate,
     &ObjectPool::listEfxCoinCollide, 10},
    {"listAcidRange", "GetPooledAcidRange", &ObjectPool::acidRangeTemplate, &ObjectPool::listAcidRange, 10},
};

} // namespace

// With an empty template the list stays as it was and the caller gets nullptr. Otherwise the copy
// is switched off before it joins the list, because inactive is what marks it as free.
GameObject* AddPoolCopy(std::vector<GameObject*>& list, const Template& tpl, GameObject& owner) {
    if (!tpl) return nullptr;
    GameObject* copy = tpl.Instantiate(*owner.scene(), &owner);
    copy->SetActive(false);
    list.push_back(copy);
    return copy;
}

// Taking does not mark the object: until the caller activates it, a second call returns the same
// one. If all 20 copies of a list are active, the 21st request appends a new copy, and the list
// keeps that size from then on.
GameObject* TakeFromPool(std::vector<GameObject*>& list, const Template& tpl, GameObject& owner) {
    for (GameObject* o : list)
        if (!o->activeInHierarchy()) return o;
    return AddPoolCopy(list, tpl, owner);
}

// Sets up one empty list per projectile kind known at this moment; BulletList adds lists for kinds
// that come later.
void ObjectPool::Awake() {
    ins = this;
    pooledObjectsListLists.assign(projectileTemplates.size(), {});
}

// The outer loop goes by pass, so the projectile copies are made in turn: with three kinds the
// order is 0, 1, 2, 0, 1, 2. Kinds or pools with an empty template simply get no copies here,
// without a log line.
void ObjectPool::Start() {
    for (int pass = 0; pass < amountToPool; ++pass)
        for (size_t kind = 0; kind < projectileTemplates.size(); ++kind)
            AddPoolCopy(BulletList(static_cast<int>(kind)), projectileTemplates[kind], *gameObject());
    for (const SinglePool& pool : kSinglePools)
        for (int i = 0; i < pool.madeAtStart; ++i) AddPoolCopy(this->*pool.list, this->*pool.tpl, *gameObject());
}

// The test keeps a pool that is destroyed late from clearing the pointer of another one that has
// woken since.
void ObjectPool::OnDestroy() {
    if (ins == this) ins = nullptr;
}

// The caller must pass a valid kind, as the index is not tested here. A later resize can move the
// lists, so fetch the reference again for each use instead of keeping it.
std::vector<GameObject*>& ObjectPool::BulletList(int kind) {
    // The scene may fill the template list after the pool woke.
    if (pooledObjectsListLists.size() < projectileTemplates.size())
        pooledObjectsListLists.resize(projectileTemplates.size());
    return pooledObjectsListLists[kind].pooledObjectsList;
}

// A kind outside the range is logged at each call, while a kind with an empty template is logged
// once, through its flag in warnedMissingBullet_.
GameObject* ObjectPool::GetPooledBullet(int kind) {
    if (kind < 0 || kind >= static_cast<int>(projectileTemplates.size())) {
        Log::Error("ObjectPool: no projectile kind " + std::to_string(kind) + " (the scene has " +
                   std::to_string(projectileTemplates.size()) + ")");
        return nullptr;
    }
    GameObject* o = TakeFromPool(BulletList(kind), projectileTemplates[kind], *gameObject());
    if (!o) {
        // The flags grow on demand, and new ones start as false, so flags already set survive when
        // templates are added.
        if (warnedMissingBullet_.size() < projectileTemplates.size())
            warnedMissingBullet_.resize(projectileTemplates.size());
        if (!warnedMissingBullet_[kind]) {
            warnedMissingBullet_[kind] = true;
            Log::Warn("ObjectPool: projectile kind " + std::to_string(kind) + " has no template");
        }
    }
    return o;
}

// The index is the row in kSinglePools and also the slot in warnedMissing_, so each pool warns
// once on its own.
GameObject* ObjectPool::TakeSingle(int index) {
    const SinglePool& pool = kSinglePools[index];
    GameObject* o = TakeFromPool(this->*pool.list, this->*pool.tpl, *gameObject());
    if (!o && !warnedMissing_[index]) {
        warnedMissing_[index] = true;
        Log::Warn(std::string("ObjectPool: ") + pool.listName + " has no template, so " + pool.getterName +
                  " has nothing to give");
    }
    return o;
}

// The numbers here and below are row positions in kSinglePools. Inserting or moving a row there
// shifts what the getters after it return, and the compiler will not notice.
GameObject* ObjectPool::GetPooledBoomLava() { return TakeSingle(0); }
GameObject* ObjectPool::GetPoolerReaperBullet() { return TakeSingle(1); }
GameObject* ObjectPool::GetPooledThunderBullet() { return TakeSingle(2); }
GameObject* ObjectPool::GetPooledSunAOE() { return TakeSingle(3); }
GameObject* ObjectPool::GetPooledCoin() { return TakeSingle(4); }
GameObject* ObjectPool::GetPooledBulletEnemy() { return TakeSingle(5); }
GameObject* ObjectPool::GetPooledIndicator() { return TakeSingle(6); }
GameObject* ObjectPool::GetPooledBombItemIndicator() { return TakeSingle(7); }
GameObject* ObjectPool::GetPooledHealthItemIndicator() { return TakeSingle(8); }
GameObject* ObjectPool::GetPooledRepairIndicator() { return TakeSingle(9); }
GameObject* ObjectPool::GetPooledCrossHair() { return TakeSingle(10); }
GameObject* ObjectPool::GetPooledText3D() { return TakeSingle(11); }
GameObject* ObjectPool::GetPooledEnemyPunchEfx() { return TakeSingle(12); }
GameObject* ObjectPool::GetPooledHitEffect() { return TakeSingle(13); }
GameObject* ObjectPool::GetPooledEfxCoinCollide() { return TakeSingle(14); }
GameObject* ObjectPool::GetPooledAcidRange() { return TakeSingle(15); }

} // namespace fw
