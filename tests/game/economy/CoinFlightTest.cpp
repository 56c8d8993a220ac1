/*
 * Follows coins and their floating labels from a kill or a deposit until they return to their
 * pools. A kill banks its reward at once in the preferences, and the token that then flies to the
 * player is only a picture of it, so the banking tests and the flight tests look at different
 * things. The fixture fills the pool with the real templates, and the tests drive frames through
 * the harness while watching which pooled objects are active. Sounds go through a seam into a
 * list, where they can be compared.
 */
#include "game/enemy/EnemyFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Visual.h"
#include "game/economy/CoinFlights.h"
#include "game/economy/CoinGemMove.h"
#include "game/economy/EconomyTemplates.h"
#include "game/economy/Text3DFly.h"
#include "game/ui/indicators/ShadowText3D.h"

using namespace fw;

namespace {

// Where the enemies of these tests die, about 8.5 units from the origin, which leaves a coin some
// distance to fly.
constexpr glm::vec3 kFar{6.0f, 0.0f, 6.0f};

// The enemy world with the real coin, floating-text and pickup pools and the flights that use them.
class CoinFlight : public EnemyWorld {
protected:
    // The base set-up comes first because it provides the pool used below. The templates are set
    // before a test asks the pool for an object, so what it hands out carries the real components.
    void SetUp() override {
        EnemyWorld::SetUp();
        pool->coinTemplate = CoinGemMoveTemplate();
        pool->text3DTemplate = Text3DFlyTemplate();
        pool->efxCoinCollideTemplate = EfxCoinCollideTemplate();
        pool->gameObject()->AddComponent<CoinFlights>();
        GameSeams::Get().playSound = [this](const std::string& clip) { sounds.push_back(clip); };
    }

    // The pools keep hidden objects in their lists for reuse, so a list's size says nothing about
    // what is on screen. This keeps the active ones, in pool order.
    static std::vector<GameObject*> Shown(const std::vector<GameObject*>& list) {
        std::vector<GameObject*> shown;
        for (GameObject* o : list)
            if (o->activeSelf()) shown.push_back(o);
        return shown;
    }

    std::vector<std::string> sounds;
};

using Banking = CoinFlight;

// In mode 1 a coin drop sends a token and a drop of gems alone does not; in modes 2 and 3 even 8
// coins send none. The wallet grows by the full drop in all four cases.
TEST_F(Banking, AKillBanksAtOnceAndOnlyANormalModeCoinKillSendsAToken) {
    struct Case {
        int mode;
        float coin, gem;
        bool token;
    };
    for (Case c : {Case{1, 5.0f, 0.0f, true}, Case{1, 0.0f, 2.0f, false}, Case{2, 8.0f, 1.0f, false},
                   Case{3, 8.0f, 1.0f, false}}) {
        // Wiping the store for each case lets KillAmount be exactly 1 after its single kill.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(Variable::ModePlaying, c.mode);
        PlayerPrefs::SetFloat(Variable::CointCountPlaypref, 100.0f);
        PlayerPrefs::SetFloat(Variable::GemCountPlaypref, 4.0f);
        // Kept equal to the stored wallet, because a kill adds to this running count and then
        // stores the sum.
        game->coinCurrent = 100.0f;
        EnemyComponent* e = Spawn(1, kFar, 10.0f, 10.0f, 3.5f, c.coin, c.gem);
        e->CheckHpCurrent(10.0f);

        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.coin) + " coins");
        EXPECT_EQ(Pref(Variable::CointCountPlaypref), 100.0f + c.coin);
        EXPECT_EQ(Pref(Variable::GemCountPlaypref), 4.0f + c.gem);
        EXPECT_EQ(Pref(Variable::KillAmount), 1.0f);
        auto tokens = Shown(pool->listCoinPooled);
        ASSERT_EQ(tokens.size(), c.token ? 1u : 0u);
        if (c.token) {
            // Shown half a unit above the kill, it has taken at most its first frame's step since.
            glm::vec3 from = e->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
            // 9.0f / 60.0f is 0.15 units, one frame at 9 units a second; the rest is rounding
            // tolerance.
            EXPECT_LE(glm::distance(tokens[0]->transform.position(), from), 9.0f / 60.0f + 1e-4f);
            // The pool outlives the case, so a token left active would be counted in the next one.
            tokens[0]->SetActive(false);
        }
    }
}

TEST_F(Banking, AKillDuringADepositAddsToWhatTheDepositLeft) {
    // 60 of the stored 100 are already in a coin wall; they stay spent.
    PlayerPrefs::SetFloat(Variable::CointCountPlaypref, 100.0f);
    // The running count is 40 while the store still says 100. The kill must give 40 + 5 = 45 in
    // both places; adding to the stored value would give 105 and hand the 60 deposited coins back.
    game->coinCurrent = 40.0f;
    Spawn(1, kFar, 10.0f, 10.0f, 3.5f, 5.0f)->CheckHpCurrent(10.0f);
    EXPECT_EQ(game->coinCurrent, 45.0f);
    EXPECT_EQ(Pref(Variable::CointCountPlaypref), 45.0f);
}

TEST_F(CoinFlight, AKillCoinReachesTheWalkingPlayerAndSaysPlusOneWhateverTheDrop) {
    Spawn(1, kFar, 10.0f, 10.0f, 3.5f, 5.0f)->CheckHpCurrent(10.0f);
    GameObject* token = Shown(pool->listCoinPooled).at(0);
    auto* coin = token->GetComponent<CoinGemMove>();
    // Gravity and the collider are off so that physics does not pull or push the token off its
    // flight.
    EXPECT_FALSE(coin->rb->useGravity);
    EXPECT_FALSE(coin->_collider->enabled());

    glm::vec3 aim;
    // The player moves a little before each frame, so a coin sent to the place where the player
    // first stood would miss. The aim is taken after the move and before the frame, which makes it
    // the target that frame steers at. The loop stops when the label appears, or after 600 frames.
    for (int i = 0; i < 600 && Shown(pool->listText3D).empty(); ++i) {
        player->transform.Translate(glm::vec3(0.01f, 0.0f, 0.0f));
        aim = player->transform.position() + coin->vectorAdd;
        harness.Frame();
    }
    ASSERT_EQ(Shown(pool->listText3D).size(), 1u) << "the coin never arrived";
    EXPECT_LE(glm::distance(token->transform.position(), aim), 0.1f + 1e-4f);
    EXPECT_TRUE(coin->efxCollide->activeSelf());
    EXPECT_TRUE(coin->efxCollide2->activeSelf());
    EXPECT_EQ(Shown(pool->listEfxCoinCollide).size(), 1u);
    EXPECT_EQ(sounds, std::vector<std::string>{"coinAddSound"});
    GameObject* label = Shown(pool->listText3D)[0];
    // The drop was worth 5 coins, yet the label says +1: it counts the token, not its value.
    EXPECT_EQ(label->GetComponent<ShadowText3D>()->GetText(), "+1");

    // The token and its label end separately: the token is gone after 0.15 seconds, the label and
    // the pooled effect within the following second.
    harness.RunSeconds(0.15);
    EXPECT_FALSE(token->activeSelf()) << "the token goes back to its pool";
    harness.RunSeconds(1.0);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_TRUE(Shown(pool->listEfxCoinCollide).empty());

    // Reused, the token shows none of its last arrival until it arrives again.
    GameSeams::Get().flyCoinToPlayer(kFar);
    // The same pointer comes back because the pool reuses the hidden token. Its arrival effect
    // must therefore be switched off at launch, or it would already show in mid-flight.
    EXPECT_EQ(Shown(pool->listCoinPooled).at(0), token);
    EXPECT_FALSE(coin->efxCollide->activeSelf());
}

TEST_F(CoinFlight, ADepositCoinHopsThenLandsInTheSpotAndHides) {
    GameObject* token = pool->GetPooledCoin();
    token->transform.SetPosition({0.0f, 0.5f, 0.0f});
    token->SetActive(true);
    const glm::vec3 spot{3.0f, 1.0f, -2.0f};
    GameSeams::Get().flyCoinToUpgrade(token, spot);
    auto* coin = token->GetComponent<CoinGemMove>();

    float highest = token->transform.position().y;
    while (token->activeSelf() && !coin->efxCollide->activeSelf()) {
        harness.Frame();
        highest = std::max(highest, token->transform.position().y);
    }
    // The token starts at height 0.5 and the spot is at 1.0, so a height of 1.5 can only come from
    // the hop.
    EXPECT_GE(highest, 1.5f) << "the hop rises at least a unit";
    // Compared exactly: at landing the token is put on the spot itself, unlike a kill coin, which
    // may stop up to 0.1 units from its moving target.
    EXPECT_EQ(token->transform.position(), spot);
    EXPECT_FALSE(coin->efxCollide2->activeSelf());
    EXPECT_TRUE(Shown(pool->listText3D).empty()) << "a deposit says nothing";
    harness.RunSeconds(0.15);
    EXPECT_FALSE(token->activeSelf());
}

TEST_F(CoinFlight, Text3DFlyMirrorsRisesAUnitAndHides) {
    GameObject* label = pool->GetPooledText3D();
    label->transform.SetPosition({1.0f, 2.0f, 3.0f});
    label->SetActive(true);
    label->GetComponent<Text3DFly>()->Init("+1");
    auto* text = label->GetComponent<ShadowText3D>();
    EXPECT_EQ(text->shadow->text, "+1");
    EXPECT_EQ(text->txt->text, "+1");
    EXPECT_EQ(label->transform.localScale, glm::vec3(0.0f));
    harness.RunSeconds(0.3);
    // The label grows from scale zero to full size with x negated, which is the mirroring in the
    // test's name.
    EXPECT_EQ(label->transform.localScale, glm::vec3(-1.0f, 1.0f, 1.0f));
    harness.RunSeconds(0.3);
    EXPECT_FALSE(label->activeSelf());
    // After 0.6 seconds in all the height has gone from 2 to 3, while x and z are unchanged.
    EXPECT_EQ(label->transform.position(), glm::vec3(1.0f, 3.0f, 3.0f));
}

TEST_F(CoinFlight, AFloatingLabelPopsInHoldsWhileItRisesAndFadesOutBeforeItHides) {
    GameObject* label = pool->GetPooledText3D();
    label->SetActive(true);
    auto* fly = label->GetComponent<Text3DFly>();
    fly->Init("+1");
    auto* text = label->GetComponent<ShadowText3D>();
    const glm::vec4 face = text->txt->color;
    // Colour and size are read after Init and before the first frame, as the full values that
    // later frames are measured against.
    const float fullSize = text->txt->size;
    harness.Frame();
    EXPECT_LT(text->txt->size, fullSize) << "still popping in";
    EXPECT_FLOAT_EQ(text->txt->color.a, face.a);
    harness.RunSeconds(0.22);
    EXPECT_FLOAT_EQ(text->txt->size, fullSize);
    EXPECT_FLOAT_EQ(text->txt->color.a, face.a) << "whole through the first part of the rise";
    float last = text->txt->color.a;
    bool faded = false;
    while (label->activeSelf()) {
        harness.Frame();
        // The frame that hides the label ends the checks, so they cover only frames in which the
        // label can be seen.
        if (!label->activeSelf()) break;
        EXPECT_LE(text->txt->color.a, last);
        EXPECT_FLOAT_EQ(text->shadow->color.a, text->txt->color.a) << "the shadow fades with its face";
        // Stays true once the strength has dropped below half, which proves a visible fade rather
        // than a label that vanishes at nearly full strength.
        faded |= text->txt->color.a < 0.5f * face.a;
        last = text->txt->color.a;
    }
    EXPECT_TRUE(faded);
    EXPECT_EQ(glm::vec3(text->txt->color), glm::vec3(face)) << "only its strength changes";
    // Used again, it starts whole.
    label->SetActive(true);
    // The label ended its last run faded, so Init has to restore the strength before the pooled
    // object is shown again.
    fly->Init("+1");
    harness.RunSeconds(0.22);
    EXPECT_FLOAT_EQ(text->txt->color.a, face.a);
}

} // namespace
