/*
 * Sends bursts of coin and gem tokens from a screen point to their HUD counters and checks that
 * they come back for reuse. Idle tokens wait in one queue per kind; a burst takes tokens out,
 * shows them, flies them to the counter, plays a sound for each landing and puts them back. The
 * fixture builds a small canvas by hand and activates it last, once the targets and token limits
 * are set.
 */
#include "app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/economy/CoinMoveUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fw;

namespace {

// A canvas with the two HUD counters and the token bursts on it.
class CoinMoveUITest : public ::testing::Test {
protected:
    // The object is created inactive so that the component finds its counters and limits in place
    // when SetActive(true) wakes it. With both anchors at zero, a counter's anchoredPosition is
    // also the point where the tests expect tokens to land.
    void SetUp() override {
        GameObject* o = SceneManager::GetActiveScene().CreateObject("UI", nullptr, false);
        auto* canvas = o->AddComponent<Canvas>();
        coinCounter = canvas->root().AddChild<Text>("CoinCountText");
        coinCounter->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        coinCounter->anchoredPosition = {200.0f, 60.0f};
        gemCounter = canvas->root().AddChild<Text>("gemCountText");
        gemCounter->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        gemCounter->anchoredPosition = {600.0f, 60.0f};
        ui = o->AddComponent<CoinMoveUI>();
        ui->targetCoin.Reset(coinCounter);
        ui->targetGem.Reset(gemCounter);
        ui->maxCoint = 6;
        ui->maxGem = 3;
        o->SetActive(true);
        GameSeams::Get().playSound = [this](const std::string& clip) { sounds.push_back(clip); };
    }
    // Drops the sound hook, which captures this fixture and must not outlive it.
    void TearDown() override { GameSeams::Reset(); }

    // Tokens and counters can share a parent, so the counters are skipped by pointer; an inactive
    // child is an idle token.
    std::vector<UIElement*> Flying() {
        std::vector<UIElement*> out;
        for (auto& c : ui->tokenParent->children())
            if (c->activeSelf() && c.get() != coinCounter && c.get() != gemCounter) out.push_back(c.get());
        return out;
    }

    Harness harness;
    CoinMoveUI* ui = nullptr;
    Text* coinCounter = nullptr;
    Text* gemCounter = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(CoinMoveUITest, BurstsFlyToTheirCounterAndReturnToTheirQueue) {
    struct Case {
        int type;
        int asked;
        size_t flown; // a burst larger than the idle tokens sends the ones it has
        glm::vec2 lands;
    };
    // The last case asks for 9 coins while 6 exist, so 6 fly. It also needs the 5 coins of the
    // first case to be back in the queue.
    for (Case c : {Case{1, 5, 5, {200.0f, 60.0f}}, Case{2, 5, 3, {600.0f, 60.0f}}, Case{1, 9, 6, {200.0f, 60.0f}}}) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.asked) + " asked");
        sounds.clear();
        // A reference, not a copy, so the later size checks see tokens leave and return.
        auto& queue = c.type == 1 ? ui->conitsQueue : ui->gemsQueue;
        size_t idle = queue.size();
        ui->AddCoint(540.0f, 1200.0f, 0.0f, c.asked, c.type);
        auto tokens = Flying();
        ASSERT_EQ(tokens.size(), c.flown);
        EXPECT_EQ(queue.size(), idle - c.flown);
        for (UIElement* t : tokens) {
            EXPECT_NEAR(t->rect().center().y, 1200.0f, 1e-3f);
            EXPECT_LE(std::abs(t->rect().center().x - 540.0f), ui->spread);
        }
        // The longest flight plus a small margin, so even the slowest token has landed.
        harness.RunSeconds(ui->maxAnimDuration + 0.05);
        EXPECT_TRUE(Flying().empty());
        EXPECT_EQ(queue.size(), idle);
        EXPECT_EQ(sounds, std::vector<std::string>(c.flown, "coinAddSound"));
        // A hidden token keeps its last position, so the landing point can still be read after the
        // flight.
        for (UIElement* t : tokens) EXPECT_LT(glm::distance(t->rect().center(), c.lands), 1e-3f);
    }
}

TEST_F(CoinMoveUITest, NoSoundWithSoundOffAndNothingForAnUnknownType) {
    PlayerPrefs::SetInt(Variable::IsSound, 0);
    // Type 1 is coins and type 2 is gems; 3 matches neither and must send nothing.
    ui->AddCoint(540.0f, 1200.0f, 0.0f, 5, 3);
    EXPECT_TRUE(Flying().empty());
    ui->AddCoint(540.0f, 1200.0f, 0.0f, 2, 1);
    harness.RunSeconds(ui->maxAnimDuration + 0.1);
    EXPECT_TRUE(sounds.empty());
    // With sound off the landing still has to return both tokens, which brings the queue back to
    // its full 6.
    EXPECT_EQ(ui->conitsQueue.size(), 6u);
}

} // namespace
