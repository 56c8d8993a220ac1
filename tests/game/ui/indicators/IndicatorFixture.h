/*
 * Builds the small world that the indicator tests share. SetUp creates the player and camera
 * first, routes the interface's projection through that camera, then adds the manager, the pool
 * with its three templates and the two lists, each with a canvas on its own object. A frame runs
 * before the test body, so tests start from a world that has already ticked once. Tests then place
 * targets and add indicators through the lists.
 */
#pragma once

#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "engine/view/Camera.h"
#include "game/GameSeams.h"
#include "game/data/ObjectPool.h"
#include "game/stage/GameManager.h"
#include "game/ui/indicators/IndicatorTemplates.h"
#include "game/ui/indicators/ItemIndicatorsUI.h"
#include "game/ui/indicators/TargetIndicator.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

#include <gtest/gtest.h>

// A camera at the origin looking along +z with its projection on the interface,
// the player at the origin, the indicator pools and both indicator lists.
class IndicatorWorld : public ::testing::Test {
protected:
    void SetUp() override {
        fw::Scene& s = scene();
        player = s.CreateObject("Player");
        camera = s.CreateObject("Main Camera");
        auto* eye = camera->AddComponent<fw::Camera>();
        // The projection maps world points to reference units, not window pixels, so expected
        // positions in tests do not depend on a window size.
        fw::UI::SetProjection([eye](const glm::vec3& p) { return eye->WorldToWindow(p, fw::kReferenceSize); });
        game = s.CreateObject("GameManager")->AddComponent<fw::GameManager>();
        game->Player = player;
        game->mainCamera = camera;

        // Created inactive so that all three templates are set before the pool becomes active.
        fw::GameObject* poolObject = s.CreateObject("ObjectPool", nullptr, false);
        pool = poolObject->AddComponent<fw::ObjectPool>();
        pool->indicatorTemplate = fw::TargetIndicatorTemplate("indicatorEnemy");
        pool->bombIndicatorTemplate = fw::TargetIndicatorTemplate("indicatorBomb");
        pool->helthIndicatorTemplate = fw::TargetIndicatorTemplate("indicatorHealth");
        poolObject->SetActive(true);

        fw::GameObject* enemyList = s.CreateObject("TargetIndicatorsUI");
        enemies = enemyList->AddComponent<fw::TargetIndicatorsUI>();
        enemies->canvas = enemyList->AddComponent<fw::Canvas>();
        fw::GameObject* itemList = s.CreateObject("ItemIndicatorsUI");
        items = itemList->AddComponent<fw::ItemIndicatorsUI>();
        items->canvas = itemList->AddComponent<fw::Canvas>();
        harness.Frame();
    }
    // The seams are reached statically and outlast a test, so they are reset to keep functions of
    // this world out of the next one.
    void TearDown() override { fw::GameSeams::Reset(); }

    fw::Scene& scene() { return fw::SceneManager::GetActiveScene(); }
    fw::GameObject* Target(glm::vec3 at) {
        fw::GameObject* o = scene().CreateObject("Target");
        o->transform.SetPosition(at);
        return o;
    }
    static bool ArrowShown(const fw::TargetIndicator* i) { return i->OffScreenTargetIndicator->activeSelf(); }

    // Declared ahead of the pointers below, which refer to objects created in its scene during
    // SetUp and are not deleted here.
    fw::Harness harness;
    fw::GameObject* player = nullptr;
    fw::GameObject* camera = nullptr;
    fw::GameManager* game = nullptr;
    fw::ObjectPool* pool = nullptr;
    fw::TargetIndicatorsUI* enemies = nullptr;
    fw::ItemIndicatorsUI* items = nullptr;
};
