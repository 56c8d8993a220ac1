/*
 * Supplies the building blocks that a play scene calls one by one: manager, pools, indicators,
 * camera and player. Each function creates its object, adds the components, fills in their
 * references and returns the main one for later steps. The manager is passed into the camera and
 * player steps, and the rig into the player step, so they have to be made in that order to be
 * connected. Framing is installed on the rig as a callback that looks at the rooms anew on each
 * call.
 */
#include "game/scenes/PlaySceneParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraRig.h"
#include "engine/view/WorldLook.h"
#include "game/base/BaseTower.h"
#include "game/data/ObjectPool.h"
#include "game/data/PoolEnemy.h"
#include "game/data/Variable.h"
#include "game/economy/CoinFlights.h"
#include "game/economy/EconomyTemplates.h"
#include "game/enemy/EnemyTemplates.h"
#include "game/player/CharacterAssembly.h"
#include "game/stage/GameManager.h"
#include "game/ui/HudKit.h"
#include "game/ui/indicators/IndicatorTemplates.h"
#include "game/ui/indicators/ItemIndicatorsUI.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

namespace fw {

GameManager* AddGameManager(Scene& scene) {
    return scene.CreateObject("GameManager")->AddComponent<GameManager>();
}

ObjectPool* AddObjectPool(Scene& scene, const Template& repairPointer) {
    auto* pool = scene.CreateObject("ObjectPool")->AddComponent<ObjectPool>();
    pool->repairIndicatorTemplate = repairPointer;
    pool->bulletEnemyTemplate = BulletEnemyTemplate();
    pool->enemyPunchEfxTemplate = EnemyPunchEfxTemplate();
    pool->crossHairTemplate = CrossHairTemplate();
    pool->coinTemplate = CoinGemMoveTemplate();
    pool->text3DTemplate = Text3DFlyTemplate();
    pool->efxCoinCollideTemplate = EfxCoinCollideTemplate();
    pool->indicatorTemplate = TargetIndicatorTemplate("indicatorEnemy");
    pool->bombIndicatorTemplate = TargetIndicatorTemplate("indicatorBomb");
    pool->helthIndicatorTemplate = TargetIndicatorTemplate("indicatorHealth");
    pool->gameObject()->AddComponent<CoinFlights>();
    FillProjectilePools(*pool);
    return pool;
}

PoolEnemy* AddPoolEnemy(Scene& scene, const std::vector<int>& amounts,
                        const std::function<void(GameObject&)>& decorate) {
    auto* enemies = scene.CreateObject("PoolEnemy")->AddComponent<PoolEnemy>();
    // Kinds count from 1 but the list from 0, so kind k sits at index k - 1. An empty template is
    // still pushed, undecorated, to keep the later kinds in place.
    for (int kind = 1; kind <= kEnemyKindCount; ++kind) {
        Template t = EnemyTemplate(kind);
        if (decorate && t) {
            // The original build function is copied into `inner` before t.build is replaced;
            // calling t.build from inside would call itself. `decorate` is copied too, since the
            // reference ends with this call. It runs second, so it finds the enemy already
            // assembled.
            t.build = [inner = t.build, decorate](GameObject& root) {
                inner(root);
                decorate(root);
            };
        }
        enemies->enemyTemplates.push_back(std::move(t));
    }
    enemies->listAmountSpawn = amounts;
    return enemies;
}

TargetIndicatorsUI* AddTargetIndicators(Scene& scene) {
    GameObject* o = scene.CreateObject("TargetIndicatorsUI");
    auto* ui = o->AddComponent<TargetIndicatorsUI>();
    ui->canvas = o->AddComponent<Canvas>();
    return ui;
}

ItemIndicatorsUI* AddItemIndicators(Scene& scene) {
    GameObject* o = scene.CreateObject("ItemIndicatorsUI");
    auto* ui = o->AddComponent<ItemIndicatorsUI>();
    ui->canvas = o->AddComponent<Canvas>();
    return ui;
}

CameraRig* AddCameraRig(Scene& scene, GameManager* gm, glm::vec3 start, glm::vec3 at, int look) {
    GameObject* camera = scene.CreateObject("Main Camera");
    camera->transform.SetPosition(at);
    // The rotation is worked out from the current position, so the camera has to be placed first.
    camera->transform.LookAt(start);
    camera->AddComponent<Camera>();
    auto* rig = camera->AddComponent<CameraRig>();
    WorldLook::Select(look);
    if (gm) {
        gm->mainCamera = camera;
        gm->cmCamTarget = scene.CreateObject("CM CamTarget", nullptr, false);
    }
    return rig;
}

void FrameBuiltRooms(CameraRig& rig, GameObject* towers, float roomSize) {
    // The callback outlives this call, so it holds a Ref and looks the object up each time; once
    // the towers are gone it reports that there is nothing to frame.
    Ref<GameObject> root(towers);
    rig.framing = [root, roomSize](CameraRig::Framing& f) {
        GameObject* t = root.Get();
        if (!t)
            return false;
        bool any = false;
        // Half a room, the wall's thickness and a step of ground beyond it.
        const float half = roomSize * 0.5f + 0.8f;
        for (GameObject* base : t->children()) {
            if (!base->activeInHierarchy())
                continue;
            for (GameObject* room : base->children()) {
                auto* tower = room->GetComponent<BaseTower>();
                if (!tower || !tower->isActive || !room->activeInHierarchy())
                    continue;
                glm::vec3 c = room->transform.position();
                // With a room size of 10, half is 5.8, so a room centred at x = 10 covers 4.2 to
                // 15.8. The box rises 2.5 above the room's position.
                glm::vec3 lo{c.x - half, c.y, c.z - half}, hi{c.x + half, c.y + 2.5f, c.z + half};
                // The first room replaces whatever the framing held before, and later rooms widen
                // it. Merging from the start would let old bounds leak in.
                f.min = any ? glm::min(f.min, lo) : lo;
                f.max = any ? glm::max(f.max, hi) : hi;
                any = true;
            }
        }
        if (!any)
            return false;
        // A window without area would make the divisions below fail, so no framing is given for
        // it.
        glm::vec2 window = UI::WindowSize();
        if (window.x <= 0.0f || window.y <= 0.0f)
            return false;
        f.aspect = window.x / window.y;
        // The HUD's top bar and stage bar end near 320 reference units down, its play
        // button begins near 1650; the band between is the play field's.
        auto ndc = [&](float referenceY) { return 1.0f - 2.0f * UI::ReferenceToWindow({0.0f, referenceY}).y / window.y; };
        // The values run from 1 at the top edge to -1 at the bottom: a line a quarter of the way
        // down the window gives 0.5. bandTop is therefore the larger of the two.
        f.bandTop = ndc(hud::kPlayFieldTop);
        f.bandBottom = ndc(hud::kPlayFieldBottom);
        return true;
    };
}

GameObject* AddPlayer(Scene& scene, GameManager* gm, CameraRig* rig, glm::vec3 start) {
    GameObject* player = scene.CreateObject("Player");
    player->tag = Variable::TagPlayer;
    player->transform.SetPosition(start);
    AssembleCharacter(*player);
    // Both links are optional; without a rig the player is built but no camera follows it.
    if (gm)
        gm->Player = player;
    if (rig)
        rig->SetTarget(player);
    return player;
}

} // namespace fw
