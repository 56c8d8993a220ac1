#pragma once

#include <string>

namespace fw {

// The ad-timing and connectivity values the remote configuration copies in. Nothing
// in play reads them yet; they are kept so the live values can be inspected.
struct RemoteSettings {
    int levelShowRate = 2;
    int interLevelShow = 0;
    int interTimeDelayInter = 10;
    int rewardVideoTimeDelayInter = 1;
    int aoaTimeDelayInter = 1;
    int interTimeAutoIngame = 29;
    bool enableInterBackPopup = false;
    bool enableAoaFirstOpenActive = true;
    bool enableAoaResumeActive = true;
    bool enableConnectNetworkActive = true;
};

// The services' settings. Each is read from the save when asked, with its default,
// so a designer changes one with `fortwave save set` and the next start uses it.
class Settings {
public:
    // "sponsor" (the local sponsor screen), "reward", "unavailable" or "closed-early".
    static std::string AdsProvider();
    static std::string AdsAppKey();
    // The preference key the consent answer lives under.
    static std::string AdsConsentKey();
    // A JSON file path or an http:// URL; empty when the remote configuration is not fetched.
    static std::string RemoteConfigSource();
    // "host:port" or "http://host:port" of the network time service; empty means unreachable.
    static std::string TimeServer();

    static inline RemoteSettings remote;
};

} // namespace fw
