/*
 * Gives scene tests of the survival and arena modes a harness, replaceable wave tables and helpers
 * that find enemies and UI elements by state or name. A test sets its rows first and then calls
 * Play, which loads the scene and steps two frames. WaitAlive steps frames until Alive reports
 * enough enemies, and Kill takes them down one by one. Active and TextOf both look elements up
 * through El, while Press goes through the scenario hook. The wave tables and the seams are global
 * state, so SetUp and TearDown bracket every change to them.
 */
#pragma once

#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/GameSeams.h"
#include "game/data/Tables.h"
#include "game/data/Variable.h"
#include "game/enemy/EnemyComponent.h"
#include "game/enemy/EnemyRegistry.h"
#include "game/modes/Arena.h"
#include "game/modes/Survival.h"
#include "game/modes/SurvivalUI.h"
#include "game/player/GunController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerManager.h"
#include "game/testing/ScenarioHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A mode scene loaded headless on a fresh save. The wave tables may be replaced before
// Play (`survivalRows`, `arenaRows`); the real ones come back after the test.
class ModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::GameSeams::Reset();
        harness = std::make_unique<fw::Harness>();
        // The tables are static and outlive the test, so copies are kept here for TearDown to put
        // back.
        savedSurvival = fw::LogicSpawnSurvival::listLogicSpawnSurvivalData;
        savedArena = fw::LogicSpawnArena::listLogicSpawnData;
    }
    void TearDown() override {
        // The harness goes first, so no scene is still running on the test's rows or seams when
        // those are replaced below.
        harness.reset();
        fw::LogicSpawnSurvival::listLogicSpawnSurvivalData = savedSurvival;
        fw::LogicSpawnArena::listLogicSpawnData = savedArena;
        fw::GameSeams::Reset();
    }

    // Two frames pass after the load so that checks start on a scene that has already been
    // updated. A failed load leaves just this helper; the test itself runs on.
    void Play(const std::string& scene) {
        ASSERT_TRUE(harness->Load(scene));
        harness->Frames(2);
    }

    // Rows of one enemy kind, all at once: `amount` enemies from direction (or gate) `from` of wave `wave`.
    static fw::LogicSpawnSurvivalData SurvivalRow(int wave, int from, int amount, int kind = 1) {
        fw::LogicSpawnSurvivalData r;
        r.wave = wave;
        r.direction = from;
        r.enemyId = kind;
        r.amount = amount;
        r.timeStart = 0.1f;
        // Equal bounds take the chance out of the delay, which keeps the arrival times the same
        // from run to run.
        r.timeDelayMin = r.timeDelayMax = 0.05f;
        // The round figures make totals easy to predict: twelve kills earn 120 coins and 12 gems,
        // and a 1.2 health factor turns 30 into 36.
        r.rewardCoin = 10.0f;
        r.rewardGem = 1.0f;
        r.health = 30.0f;
        r.speed = 1.5f;
        r.damage = 1.0f;
        return r;
    }
    static fw::LogicSpawnArenaData ArenaRow(int wave, int gate, int amount, int kind = 1) {
        fw::LogicSpawnArenaData r;
        r.wave = wave;
        // Gates count from 1, whereas the survival directions count from 0.
        r.doorID = gate;
        r.enemyID = kind;
        r.amount = amount;
        r.timeStart = 0.1f;
        r.timeDelayMin = r.timeDelaymax = 0.05f;
        r.rewardCoin = 10.0f;
        r.rewardGem = 1.0f;
        r.health = 30.0f;
        r.damage = 1.0f;
        r.speed = 1.5f;
        return r;
    }
    // Call this before Play, since the first wave is taken from the table as the scene starts.
    void SetSurvivalRows(std::vector<fw::LogicSpawnSurvivalData> rows) {
        fw::LogicSpawnSurvival::listLogicSpawnSurvivalData = std::move(rows);
    }
    void SetArenaRows(std::vector<fw::LogicSpawnArenaData> rows) {
        fw::LogicSpawnArena::listLogicSpawnData = std::move(rows);
    }

    // The live enemies the scene has spawned.
    std::vector<fw::EnemyComponent*> Alive() {
        std::vector<fw::EnemyComponent*> out;
        for (fw::EnemyComponent* e : fw::EnemyRegistry::Live())
            if (e->gameObject()->activeInHierarchy() && !e->isDie) out.push_back(e);
        return out;
    }
    // Runs frames until `n` enemies are alive (or a time limit passes).
    bool WaitAlive(size_t n, double seconds = 20.0) {
        // The limit is counted in frame lengths of game time, not wall time. The count is taken
        // before each frame, so no frame passes when enough enemies are there already.
        for (double t = 0.0; t < seconds; t += fw::Harness::kFrame) {
            if (Alive().size() >= n) return true;
            harness->Frame();
        }
        return false;
    }
    // Deals exactly the health that is left, so the enemy dies through its ordinary damage path
    // and the kill count, rewards and wave progress follow as in play.
    void Kill(fw::EnemyComponent* e) { e->CheckHpCurrent(e->hpCurent); }

    // Returns the first match within the active scene. A missing name records a failure and yields
    // null, so expecting Active to be false on a misspelt name still fails the test.
    fw::UIElement* El(const std::string& name) {
        for (fw::Canvas* c : fw::Canvas::All()) {
            // Canvases of other scenes may hold elements with the same names, so they are passed
            // over.
            if (c->scene() != &fw::SceneManager::GetActiveScene()) continue;
            if (fw::UIElement* e = c->root().FindDeep(name)) return e;
        }
        ADD_FAILURE() << "no element " << name;
        return nullptr;
    }
    bool Active(const std::string& name) {
        fw::UIElement* e = El(name);
        // An element under a hidden parent counts as inactive, even if its own flag is on.
        return e && e->activeInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        // The cast gives null both for a missing element and for one that isn't a text; either way
        // the caller gets the marker string instead of a crash.
        auto* t = dynamic_cast<fw::Text*>(El(name));
        return t ? t->text : std::string("<no text>");
    }
    bool Press(const std::string& name) {
        auto& press = fw::ScenarioHooks::Get().pressButton;
        // The hook may be unset, which counts as a failed press. A frame runs in either case, so
        // the effects of a press are in place when this returns.
        bool ok = press && press(name);
        harness->Frame();
        return ok;
    }

    std::unique_ptr<fw::Harness> harness;
    std::vector<fw::LogicSpawnSurvivalData> savedSurvival;
    std::vector<fw::LogicSpawnArenaData> savedArena;
};
