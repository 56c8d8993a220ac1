/*
 * Reads each setting from the preferences on every call, with a fallback when none is stored;
 * nothing is cached here.
 */
#include "game/services/Settings.h"

#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"

namespace fw {

std::string Settings::AdsProvider() { return PlayerPrefs::GetString(Variable::SettingAdsProvider, "sponsor"); }

std::string Settings::AdsAppKey() { return PlayerPrefs::GetString(Variable::SettingAdsAppKey, "fortwave-local"); }

// Returns the name of a key, not the answer: callers need a second preference lookup with it to
// get the consent value.
std::string Settings::AdsConsentKey() {
    return PlayerPrefs::GetString(Variable::SettingAdsConsentKey, Variable::AdsConsent);
}

std::string Settings::RemoteConfigSource() { return PlayerPrefs::GetString(Variable::SettingRemoteConfig, ""); }

std::string Settings::TimeServer() { return PlayerPrefs::GetString(Variable::SettingTimeServer, ""); }

} // namespace fw
