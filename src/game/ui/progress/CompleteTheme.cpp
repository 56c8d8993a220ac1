/*
 * Runs a reward dial whose swinging arrow picks a multiplier from 2 to 5 for a coin and gem base,
 * and a separate coin offer tied to an ad. OnEnable picks the base by play mode: a run hook, a
 * stored pending pair, or the enemy spawner's pair followed frame by frame. Update turns elapsed
 * time into an angle, and ApplyAngle turns that into the multiplier and final amounts. Claim adds
 * those to the wallet only once the video reports them earned; NoThanks just drops the pending
 * pair.
 */
#include "game/ui/progress/CompleteTheme.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"
#include "game/services/AdsController.h"
#include "game/services/AdsDontDestroy.h"
#include "game/stage/EnemySpawnManager.h"
#include "game/stage/GameManager.h"
#include "game/ui/UIManager.h"

#include <cmath>
#include <string>

namespace fw {
namespace {

// "x2" to "x5".
std::string Label(int multiplier) {
    std::string text(1, 'x');
    text += std::to_string(multiplier);
    return text;
}

std::string Plus(int amount) {
    std::string text(1, '+');
    text += std::to_string(amount);
    return text;
}

constexpr int kModeArena = 2;
constexpr int kModeSurvival = 3;
constexpr float kSwing = 140.0f;

// Clears earlier listeners so a click runs one action, and holds the owner through a Ref so a
// click after its destruction does nothing.
template <class F> void Bind(Button* button, Component* owner, F action) {
    if (!button)
        return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self = Ref<Component>(owner), action] {
        if (self)
            action();
    });
}

} // namespace

// Maps an arrow angle in degrees to its multiplier. Angles between two bands, such as 17.5 or
// -36.5, give 0, which ApplyAngle reads as "keep the last one".
int CompleteTheme::BandAt(float a) {
    if (a >= -18.0f && a <= 17.0f)
        return 5;
    if ((a >= -36.0f && a < -18.0f) || (a > 18.0f && a <= 36.0f))
        return 4;
    if ((a >= -56.0f && a < -37.0f) || (a > 37.0f && a <= 56.0f))
        return 3;
    if ((a >= -70.0f && a < -57.0f) || (a > 57.0f && a <= 70.0f))
        return 2;
    return 0;
}

// A triangle wave with one second per sweep: even seconds run from 70 to -70, odd ones back. So
// 0.25 gives 35 and 1.25 gives -35.
float CompleteTheme::SwingAngle(float seconds) {
    float sweeps = std::floor(seconds);
    float f = seconds - sweeps;
    bool down = static_cast<long long>(sweeps) % 2 == 0;
    return down ? 70.0f - kSwing * f : -70.0f + kSwing * f;
}

void CompleteTheme::Awake() {
    ins = this;
    inspect_.Field("CompleteTheme.coinBaseReward", [this] { return coinBaseReward; });
    inspect_.Field("CompleteTheme.gemBaseReward", [this] { return gemBaseReward; });
    inspect_.Field("CompleteTheme.coinFinalReward", [this] { return coinFinalReward; });
    inspect_.Field("CompleteTheme.gemFinalReward", [this] { return gemFinalReward; });
    inspect_.Field("CompleteTheme.angle", [this] { return angle; });
}

void CompleteTheme::Start() {
    Bind(btnClaim, this, [this] { Claim(); });
    Bind(btnNoThanks, this, [this] { NoThanks(); });
}

void CompleteTheme::OnDestroy() {
    // The registered readers capture `this`, so they must not outlive it.
    inspect_.Clear();
    if (ins == this)
        ins = nullptr;
}

void CompleteTheme::OnEnable() {
    swing_ = 0.0f;
    angle = 70.0f;
    mode_ = PlayerPrefs::GetInt(Variable::ModePlaying, 1);
    followSpawner_ = false;
    // Both start hidden and come back only in the normal mode, once there is a base to multiply.
    if (btnNoThanks)
        btnNoThanks->SetActive(false);
    if (bg)
        bg->SetActive(false);
    auto& seams = GameSeams::Get();
    if (mode_ == kModeSurvival || mode_ == kModeArena) {
        auto& run = mode_ == kModeSurvival ? seams.survivalRunReward : seams.arenaRunReward;
        // With no hook set, the base amounts stay as they were.
        if (run) {
            auto [coins, gems] = run();
            coinBaseReward = coins;
            gemBaseReward = gems;
        }
    } else {
        // A stored -1 means no pair is pending, which is different from a pending pair of zeros.
        float coinAdd = PlayerPrefs::GetFloat(Variable::CoinAdd, -1.0f);
        float gemAdd = PlayerPrefs::GetFloat(Variable::GemAdd, -1.0f);
        if (coinAdd != -1.0f && coinAdd == 0.0f && gemAdd == 0.0f) {
            // A replay after a defeat in a fresh scene stores a pending nothing: there is nothing to multiply.
            PlayerPrefs::SetFloat(Variable::CoinAdd, -1.0f);
            PlayerPrefs::SetFloat(Variable::GemAdd, -1.0f);
            PlayerPrefs::Save();
            Close();
            return;
        }
        if (coinAdd != -1.0f) {
            coinBaseReward = coinAdd;
            gemBaseReward = gemAdd;
        } else {
            // The panel opens before the spawner has paid the stage just cleared; following its
            // pair while open multiplies that stage rather than the one before it.
            followSpawner_ = true;
            TakeBase();
        }
        if (btnNoThanks)
            btnNoThanks->SetActive(true);
        if (bg)
            bg->SetActive(true);
    }
    // Run at once so the arrow, label and final amounts match the new base as soon as the panel
    // opens.
    Update();
}

void CompleteTheme::TakeBase() {
    if (!EnemySpawnManager::ins)
        return;
    coinBaseReward = EnemySpawnManager::ins->coinAdd;
    gemBaseReward = EnemySpawnManager::ins->gemAdd;
}

void CompleteTheme::Update() {
    // Read before the time is added, so the first pass after opening shows exactly 70, the x2 end,
    // however long the frame was.
    float a = SwingAngle(swing_);
    swing_ += Time::deltaTime;
    if (followSpawner_)
        TakeBase();
    ApplyAngle(a);
}

void CompleteTheme::ApplyAngle(float a) {
    angle = a;
    if (imgArrow) {
        // The arrow's head travels its arc over the dial.
        float r = glm::radians(angle);
        // Zero degrees is straight up, 260 from the centre, and positive angles lean left: 70
        // gives about (-244, -89).
        imgArrow->anchoredPosition = {-std::sin(r) * 260.0f, -std::cos(r) * 260.0f};
    }
    // Folds the angle into -90 up to 270 so BandAt sees signed values: -30 becomes 330, then -30
    // again.
    float read = std::fmod(angle + 360.0f, 360.0f);
    if (read >= 270.0f)
        read -= 360.0f;
    if (int band = BandAt(read); band != 0) {
        multiplier = band;
        if (txtValueReward)
            txtValueReward->text = Label(band);
    }
    // Recomputed on every pass, since the base can change while the spawner is followed. A base of
    // 100 at x3 gives 300.
    coinFinalReward = coinBaseReward * static_cast<float>(multiplier);
    gemFinalReward = gemBaseReward * static_cast<float>(multiplier);
}

void CompleteTheme::Claim() {
    if (!AdsController::instance)
        return;
    AdsController::instance->ShowRewardedVideo(
        [self = Ref<CompleteTheme>(this)](bool earned) {
            // The panel may have been destroyed by the time the video ends.
            if (!earned || !self)
                return;
            CompleteTheme& c = *self.Get();
            // Back to "nothing pending", so the next opening does not offer this pair again.
            PlayerPrefs::SetFloat(Variable::CoinAdd, -1.0f);
            PlayerPrefs::SetFloat(Variable::GemAdd, -1.0f);
            float coins = PlayerPrefs::GetFloat(Variable::CointCountPlaypref, 0.0f) + c.coinFinalReward;
            float gems = PlayerPrefs::GetFloat(Variable::GemCountPlaypref, 0.0f) + c.gemFinalReward;
            // Survival and arena add to the stored coin count; the normal mode replaces that sum
            // with the in-memory one. Gems use the stored count in each mode.
            bool normal = c.mode_ != kModeSurvival && c.mode_ != kModeArena;
            if (normal && GameManager::ins) {
                // The wallet in memory is the normal mode's truth while coins sit in a wall.
                GameManager::ins->coinCurrent += c.coinFinalReward;
                coins = GameManager::ins->coinCurrent;
            }
            PlayerPrefs::SetFloat(Variable::CointCountPlaypref, coins);
            PlayerPrefs::SetFloat(Variable::GemCountPlaypref, gems);
            auto& seams = GameSeams::Get();
            if (seams.updateCoin)
                seams.updateCoin(coins);
            if (seams.updateGem)
                seams.updateGem(gems);
            // Saved before the return hooks run, so the payout is already stored when the mode is
            // left.
            PlayerPrefs::Save();
            if (c.mode_ == kModeSurvival && seams.survivalReturnScene)
                seams.survivalReturnScene();
            else if (c.mode_ == kModeArena && seams.arenaReturnModeNormal)
                seams.arenaReturnModeNormal();
            c.Close();
        },
        nullptr, "reward spin");
}

void CompleteTheme::NoThanks() {
    PlayerPrefs::SetFloat(Variable::CoinAdd, -1.0f);
    PlayerPrefs::SetFloat(Variable::GemAdd, -1.0f);
    PlayerPrefs::Save();
    Close();
}

// Switching the object off also means the next activation goes through OnEnable, which restarts
// the swing and picks the base anew.
void CompleteTheme::Close() {
    if (panel)
        panel->SetActive(false);
    gameObject()->SetActive(false);
}

void RandomReward::Start() {
    if (!btn)
        return;
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([self = Ref<RandomReward>(this)] {
        if (!self || !AdsDontDestroy::instance)
            return;
        // The amount is read at the click and handed over here; the callback adds no coins itself
        // and only hides the offer.
        AdsDontDestroy::instance->RewardVideo("coin", self->coinReward, "reward coin random", [self] {
            if (!self)
                return;
            if (self->panel)
                self->panel->SetActive(false);
            self->gameObject()->SetActive(false);
        });
    });
}

void RandomReward::OnEnable() {
    // Taken anew each time the offer is shown; without a UIManager it is 0.
    coinReward = UIManager::ins ? UIManager::ins->randomCoinReward : 0.0f;
}

void RandomReward::Update() {
    if (textPrice)
        textPrice->text = Plus(static_cast<int>(coinReward));
}

} // namespace fw
