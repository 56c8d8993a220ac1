#pragma once

#include "../stage/GamePlayFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/testing/ScenarioHooks.h"
#include "game/ui/UIManager.h"

#include <string>
#include <utility>
#include <vector>

// The GamePlay scene with its HUD: elements by name, presses as a player makes
// them, and a log of the music the HUD asks for.
class HudTest : public GamePlayTest {
protected:
    fw::UIManager& ui() { return *fw::UIManager::ins; }

    void Play() {
        GamePlayTest::Play();
        ASSERT_NE(fw::UIManager::ins, nullptr);
        music.clear();
        // After the load: the kept sound manager, where there is one, fills the slot as it wakes.
        fw::GameSeams::Get().music = [this](const std::string& track, bool play) { music.emplace_back(track, play); };
    }

    fw::UIElement* El(const std::string& name) {
        fw::UIElement* e = ui().UI->Find(name);
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    bool Active(const std::string& name) {
        fw::UIElement* e = El(name);
        return e && e->activeInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        auto* t = dynamic_cast<fw::Text*>(El(name));
        return t ? t->text : "<no text>";
    }
    // A real press through the scenario hook, then one frame.
    bool Press(const std::string& name) {
        bool pressed = fw::ScenarioHooks::Get().pressButton(name);
        harness->Frame();
        return pressed;
    }
    // Plays the current stage from the play button until its last enemy is dead and
    // the stage end has run.
    void WinStage() {
        ASSERT_TRUE(Press("btnPlay"));
        harness->RunSeconds(2.1);
        ASSERT_GT(spawner().AmountEnemy, 0);
        harness->SetAutoKill(true);
        for (int i = 0; i < 60 * 600 && spawner().AmountEnemy != 0; ++i)
            harness->Frame();
        harness->SetAutoKill(false);
        ASSERT_EQ(spawner().AmountEnemy, 0);
        harness->Frames(3);
    }
    bool Played(const std::string& track, bool play) const {
        for (const auto& m : music)
            if (m.first == track && m.second == play)
                return true;
        return false;
    }

    std::vector<std::pair<std::string, bool>> music;
};
