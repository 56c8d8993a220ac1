/*
 * Creates the service objects that live in the persistent scene, each only if its instance is not
 * there yet, so repeated calls add nothing. The first call also installs an engine reset hook that
 * closes the database connection. The consent popup is added separately and needs the ads facade
 * to exist.
 */
#include "game/services/Services.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/services/AdsController.h"
#include "game/services/AdsDontDestroy.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileNotification.h"
#include "game/services/PopupGDPR.h"
#include "game/services/SaveDatabase.h"

namespace fw {

void CreateKeptServices() {
    static bool hooked = false;
    // The flag lasts for the whole process, so the hook is added once however often the services
    // are recreated.
    if (!hooked) {
        hooked = true;
        // A reset engine comes with a fresh save; the services' connection must not
        // outlive the one it was opened for.
        Engine::Hooks hooks;
        hooks.reset = [] { SaveDatabase::Close(); };
        Engine::AddHooks(std::move(hooks));
    }
    Scene& kept = SceneManager::PersistentScene();
    if (!AnalyticsManager::instance) kept.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    if (!AdsController::instance) {
        GameObject* ads = kept.CreateObject("AdsController");
        // Created inactive, so the reminders wait until the ads facade activates the object
        // through objNotification.
        GameObject* reminders = kept.CreateObject("MobileNotification", ads, false);
        reminders->AddComponent<MobileNotification>();
        ads->AddComponent<AdsController>()->objNotification = reminders;
    }
    if (!AdsDontDestroy::instance) kept.CreateObject("AdsDontDestroy")->AddComponent<AdsDontDestroy>();
}

void CreateConsentPopup() {
    AdsController* ads = AdsController::instance;
    // Does nothing without a facade or when it already has a popup, so a second call cannot stack
    // two.
    if (!ads || ads->popupGDPR) return;
    GameObject* popup = ads->gameObject()->scene()->CreateObject("PopupGDPR", ads->gameObject());
    ads->popupGDPR = popup->AddComponent<PopupGDPR>();
}

} // namespace fw
