#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <array>
#include <vector>

namespace fw {

class GameObject;

// The pool of one kind. An object in it is free exactly when it is inactive in
// the scene; nothing in the list is ever destroyed while the scene lives.
struct pooledObjectsListList {
    std::vector<GameObject*> pooledObjectsList;
};

// Every object that is shown and hidden many times during play, except
// enemies. Each getter returns an inactive object, a free one or a fresh
// copy; the caller places and activates it, and the object deactivates itself
// when done, which gives it back. Copies are children of the pool's object.
class ObjectPool : public Component {
public:
    static inline ObjectPool* ins = nullptr;

    // One template per projectile kind; the kind is the position in this list, from 0.
    std::vector<Template> projectileTemplates;
    int amountToPool = 20;
    std::vector<pooledObjectsListList> pooledObjectsListLists;

    Template boomLavaTemplate;
    Template reaperBulletTemplate;
    Template thunderBulletTemplate;
    Template sunAOETemplate;
    Template coinTemplate;
    Template bulletEnemyTemplate;
    Template indicatorTemplate;
    Template bombIndicatorTemplate;
    Template helthIndicatorTemplate;
    Template repairIndicatorTemplate;
    Template crossHairTemplate;
    Template text3DTemplate;
    Template enemyPunchEfxTemplate;
    Template hitEffectTemplate;
    Template efxCoinCollideTemplate;
    Template acidRangeTemplate;

    std::vector<GameObject*> ListBoomLavaPool;
    std::vector<GameObject*> listReaperBulletPolled;
    std::vector<GameObject*> listThunderBulletPooled;
    std::vector<GameObject*> listSunAOEPooled;
    std::vector<GameObject*> listCoinPooled;
    std::vector<GameObject*> listBulletEnemyPooled;
    std::vector<GameObject*> listIndicator;
    std::vector<GameObject*> listBombIndicator;
    std::vector<GameObject*> listHelthIndicator;
    std::vector<GameObject*> listRepairIndicator;
    std::vector<GameObject*> listCrossHair;
    std::vector<GameObject*> listText3D;
    std::vector<GameObject*> listEnemyPunchEfx;
    std::vector<GameObject*> listHitEffect;
    std::vector<GameObject*> listEfxCoinCollide;
    std::vector<GameObject*> listAcidRange;

    // A free projectile of that kind; nullptr (and an error in the log) for a
    // kind outside the template list.
    GameObject* GetPooledBullet(int kind);

    // A pool whose template the scene left empty has nothing to give: its
    // getter returns nullptr and says so in the log the first time.
    GameObject* GetPooledBoomLava();
    GameObject* GetPoolerReaperBullet();
    GameObject* GetPooledThunderBullet();
    GameObject* GetPooledSunAOE();
    GameObject* GetPooledCoin();
    GameObject* GetPooledBulletEnemy();
    GameObject* GetPooledIndicator();
    GameObject* GetPooledBombItemIndicator();
    GameObject* GetPooledHealthItemIndicator();
    GameObject* GetPooledRepairIndicator();
    GameObject* GetPooledCrossHair();
    GameObject* GetPooledText3D();
    GameObject* GetPooledEnemyPunchEfx();
    GameObject* GetPooledHitEffect();
    GameObject* GetPooledEfxCoinCollide();
    GameObject* GetPooledAcidRange();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr int kSinglePoolCount = 16;

private:
    GameObject* TakeSingle(int pool);
    std::vector<GameObject*>& BulletList(int kind);

    std::array<bool, kSinglePoolCount> warnedMissing_{};
    std::vector<bool> warnedMissingBullet_;
};

// Takes from `list` by the pools' shared rule: the first inactive object from the
// start, else a new deactivated copy of `tpl` (a child of `owner`) appended to the list.
GameObject* TakeFromPool(std::vector<GameObject*>& list, const Template& tpl, GameObject& owner);
// One deactivated copy of `tpl` under `owner`, appended to `list`.
GameObject* AddPoolCopy(std::vector<GameObject*>& list, const Template& tpl, GameObject& owner);

} // namespace fw
