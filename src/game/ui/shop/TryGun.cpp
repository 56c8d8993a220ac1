/*
 * Activating the offer's object runs the whole offer: it gathers the weapons that qualify, picks
 * one at random, fills the bar and starts the countdown. The offer closes when nothing qualifies,
 * when the bar is empty or when the video's reward arrives. Closing switches off both the panel
 * and this object, so the next activation starts with a new list and a new pick.
 */
#include "game/ui/shop/TryGun.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/Variable.h"
#include "game/services/AdsDontDestroy.h"

namespace fw {

void PanelLink::Update() {
    for (auto& [panel, object] : links)
        if (panel && object && object->activeSelf() != panel->activeSelf())
            object->SetActive(panel->activeSelf());
}

void TryGun::Awake() {
    inspect_.Field("TryGun.randomGun", [this] { return randomGun; });
}

void TryGun::Start() {
    if (!btnTry)
        return;
    btnTry->onClick.RemoveAllListeners();
    btnTry->onClick.AddListener([self = Ref<TryGun>(this)] {
        if (self)
            self->Try();
    });
}

void TryGun::OnDestroy() {
    // The inspected field reads through a captured this, so it must be gone before the component
    // is.
    inspect_.Clear();
}

void TryGun::OnEnable() {
    if (btnTry)
        btnTry->SetActive(true);
    listRandomGun.clear();
    for (int id = 2; id <= 20; ++id) {
        // A key that was never saved reads as -1, so that weapon qualifies; a stored 0 or 1 rules
        // it out.
        int status = PlayerPrefs::GetInt(Variable::GunId + std::to_string(id), -1);
        if (status != 0 && status != 1)
            listRandomGun.push_back(id);
    }
    if (listRandomGun.empty()) {
        Log::Info("no gun try");
        randomGun = -1;
        Close();
        return;
    }
    randomGun = listRandomGun[Random::Range(0, static_cast<int>(listRandomGun.size()))];
    // Ids start at 1 in the icon list, so weapon 2 takes entry 1. An id past the list's end keeps
    // the previous sprite.
    if (iconGun && randomGun - 1 < static_cast<int>(listIconGun.size()))
        iconGun->sprite = listIconGun[randomGun - 1];
    if (slideImg)
        slideImg->SetFillAmount(1.0f);
    StartRoutine(CountDownCor());
}

Routine TryGun::CountDownCor() {
    while (true) {
        co_await EndOfFrame{};
        if (!slideImg)
            continue;
        // The step is per frame, not per second: a full bar lasts about 1 / 0.002 = 500 frames,
        // some 8 seconds at 60 frames a second.
        slideImg->SetFillAmount(slideImg->fillAmount() - kBarStep);
        if (slideImg->fillAmount() <= 0.0f) {
            Close();
            co_return;
        }
    }
}

void TryGun::Close() {
    if (panel)
        panel->SetActive(false);
    gameObject()->SetActive(false);
}

void TryGun::Try() {
    if (!AdsDontDestroy::instance || randomGun < 0)
        return;
    AdsDontDestroy::instance->RewardVideo("try gun", static_cast<float>(randomGun), "try gun",
                                          [self = Ref<TryGun>(this)] {
                                              // The reward arrives through a callback, so the
                                              // component is checked again before it is touched.
                                              if (!self)
                                                  return;
                                              if (self->btnTry)
                                                  self->btnTry->SetActive(false);
                                              self->Close();
                                          });
}

} // namespace fw
