/*
 * Runs the scene flow from boot to play with a real harness and checks which scene is active and
 * when. The boot tests step frames while they control the flag that says the ads are done, and
 * watch the change of scene and the loading bar. The hand-over test stores a destination and opens
 * the loading scene, which must lead on to it or to a fallback. The last two tests load the play
 * scene and add a restart button or a follower to it.
 */
#include "../stage/GamePlayFixture.h"

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameSeams.h"
#include "game/data/Config.h"
#include "game/data/Variable.h"
#include "game/player/PlayerController.h"
#include "game/stage/FollowPlayer.h"
#include "game/stage/LoadScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using fw::SceneManager;

// A fresh save and engine; scenes are changed through the scene manager as the game does.
class BootFlowTest : public GamePlayTest {
protected:

    static std::string Active() { return SceneManager::GetActiveScene().name(); }

    // Game seconds from now until `scene` is the active scene; nullopt if it is not by `limit`.
    std::optional<double> SecondsUntil(const std::string& scene, double limit) {
        double start = fw::Time::time;
        while (fw::Time::time - start < limit) {
            // A frame runs before the first check, so a scene change requested just before the
            // call has a chance to take effect.
            harness->Frame();
            if (Active() == scene) return fw::Time::time - start;
        }
        return std::nullopt;
    }

    // A fill image by name among the live canvases.
    static fw::Image* FindImage(const std::string& name) {
        // A widget with the right name but another type is skipped by the cast, and the search
        // goes on in the next canvas.
        for (fw::Canvas* canvas : fw::Canvas::All())
            if (auto* image = dynamic_cast<fw::Image*>(canvas->Find(name))) return image;
        return nullptr;
    }

};

TEST_F(BootFlowTest, BootOpensGamePlayOnceTheAdsAreDoneAndTwoSecondsHavePassedOrAtSeven) {
    struct Case {
        const char* what;
        std::optional<double> adsDoneAt; // seconds after the boot scene starts; nullopt: never
        double opensAt;
    };
    // The expected time is the later of two seconds and the ads' own time, capped at seven: 1 s
    // gives 2, 4.5 s gives 4.5, and 8 s gives 7.
    const Case cases[] = {
        {"ready at once", 0.0, 2.0},
        {"ready at 1 s", 1.0, 2.0},
        {"ready at 4.5 s", 4.5, 4.5},
        {"never ready", std::nullopt, 7.0},
        {"ready after the limit", 8.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old harness is destroyed first. Assigning straight away would build the new one
        // while the old one still exists.
        harness.reset();
        harness = std::make_unique<fw::Harness>();
        ASSERT_TRUE(harness->Load("Boot"));
        double bootStarted = fw::Time::time;
        std::optional<double> opened;
        while (!opened && fw::Time::time - bootStarted < 10.0) {
            // Set before the frame runs, so the boot scene can react in the same frame in which
            // the ads become ready.
            if (c.adsDoneAt && fw::Time::time - bootStarted >= *c.adsDoneAt) fw::Config::FIRST_LOAD_ADS_DONE = true;
            harness->Frame();
            if (Active() == "GamePlay") opened = fw::Time::time - bootStarted;
        }
        ASSERT_TRUE(opened.has_value());
        EXPECT_NEAR(*opened, c.opensAt, 0.05);
    }
}

TEST_F(BootFlowTest, TheSplashBarShowsTheBackgroundLoadWhileTheAdsStartUp) {
    ASSERT_TRUE(harness->Load("Boot"));
    fw::Image* bar = FindImage("LoadingBar");
    ASSERT_NE(bar, nullptr);
    // The load steps up to 0.9 in a few frames and holds; the bar glides after it rather than jumping.
    float last = bar->fillAmount();
    // At 60 frames per second this is three seconds, past the two second minimum, so the only
    // thing still holding the boot scene is the ads flag.
    for (int frame = 0; frame < 180; ++frame) {
        harness->Frame();
        ASSERT_GE(bar->fillAmount(), last);
        // Limits the step per frame, so a bar that jumped straight to 0.9 would fail.
        ASSERT_LE(bar->fillAmount() - last, 0.1f) << "frame " << frame;
        if (frame == 5) {
            EXPECT_LT(bar->fillAmount(), 0.5f) << "still on its way a tenth of a second in";
        }
        last = bar->fillAmount();
    }
    EXPECT_EQ(Active(), "Boot");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
    fw::Config::FIRST_LOAD_ADS_DONE = true;
    // With the minimum time already over, the flag alone must open the scene within a tenth of a
    // second.
    EXPECT_TRUE(SecondsUntil("GamePlay", 0.1));
}

TEST_F(BootFlowTest, TheHandOverOpensTheStoredScene) {
    struct Case {
        const char* what;
        std::optional<std::string> stored; // nullopt: the key is absent
        std::string endsIn;
        bool barShown;
        bool warned = false; // the log names the stored text
    };
    // An absent key and an empty name differ: the first falls back to GamePlay, while the second
    // stays in the loading scene with its bar hidden.
    const Case cases[] = {
        {"back from the arena", std::string("GamePlay"), "GamePlay", true},
        {"nothing stored yet", std::nullopt, "GamePlay", true},
        {"empty name", std::string(""), "LoadingScene", false},
        {"a scene the game does not have", std::string("ModeRemoved"), "GamePlay", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each row, so a warning from an earlier row cannot satisfy this one.
        fw::LogCapture log;
        harness.reset();
        harness = std::make_unique<fw::Harness>();
        ASSERT_TRUE(harness->Load("GamePlay"));
        // What a mode does on its way out: store the destination, then open the hand-over.
        if (c.stored) fw::PlayerPrefs::SetString(fw::Variable::SceneLoading, *c.stored);
        SceneManager::LoadScene("LoadingScene");
        // The scene does not have to change inside the LoadScene call, so the test steps frames
        // until it is active.
        ASSERT_TRUE(SecondsUntil("LoadingScene", 1.0));
        harness->Frame();
        fw::Image* progress = FindImage("progressBar");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->activeInHierarchy(), c.barShown);
        harness->RunSeconds(2.0);
        EXPECT_EQ(Active(), c.endsIn);
        if (c.warned) {
            EXPECT_TRUE(log.Contains("'" + *c.stored + "'"));
        }
    }
}

TEST_F(BootFlowTest, TheRestartButtonReopensTheSceneInPlay) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    // Kept to compare addresses after the restart. The name cannot tell the two scenes apart,
    // since both are GamePlay.
    fw::Scene* before = &SceneManager::GetActiveScene();
    auto* canvas = before->CreateObject("RestartCanvas")->AddComponent<fw::Canvas>();
    auto* button = canvas->root().AddChild<fw::Button>("btnRes");
    auto* restart = before->CreateObject("LoadScene")->AddComponent<fw::LoadScene>();
    // The button is wired before the first frame runs, so the component has it from its first
    // update.
    restart->btnRes = button;
    harness->Frame();
    ASSERT_TRUE(button->Click());
    harness->Frame();
    EXPECT_NE(&SceneManager::GetActiveScene(), before);
    EXPECT_EQ(Active(), "GamePlay");
}

TEST_F(BootFlowTest, TheFollowerKeepsItsOffsetFromTheCharacterEveryPhysicsStep) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    ASSERT_NE(fw::PlayerController::ins, nullptr);
    fw::Transform& player = fw::PlayerController::ins->transform();
    auto* follower = SceneManager::GetActiveScene().CreateObject("Follower")->AddComponent<fw::FollowPlayer>();
    // Two positions, the second on the other side of the origin, so a follower that moved only
    // once would fail.
    for (glm::vec3 at : {glm::vec3(1.0f, 0.0f, 2.0f), glm::vec3(-3.0f, 0.0f, 0.5f)}) {
        player.SetPosition(at);
        // Only a physics step runs, with no full frame, so the follower has to move in that step.
        harness->PhysicsStep();
        glm::vec3 expected = player.position() + glm::vec3(0.0f, 0.5f, 0.0f);
        glm::vec3 got = follower->transform().position();
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
}

} // namespace
