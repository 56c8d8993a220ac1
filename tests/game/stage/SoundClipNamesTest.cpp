/*
 * Guards the link between sound names in the code and the clips that exist for them, then checks
 * that the sound and music switches decide what is heard. The first test scans the game's sources
 * as text and looks up what it finds. The others load the scene and count plays on the silent
 * audio device, comparing with counts taken beforehand because the device's totals run on.
 */
#include "GamePlayFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "game/testing/ScenarioHooks.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/projectile/ProjectileCommon.h"
#include "game/stage/SoundManager.h"
#include "game/stage/SoundManagerClips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Every sound name written in the game's code: literals handed to the play calls,
// the shots' clip fields and the named track constants.
std::set<std::string> SoundNamesInTheGame() {
    // The first group of each pattern is the name itself. A name passed through a variable is not
    // matched at the call, which is why shot fields and track constants have patterns of their
    // own.
    const std::regex patterns[] = {
        std::regex(R"(\b(?:sound|playSound|music|PlayClip)\s*\(\s*"([^"]+)\")"),
        std::regex(R"(\baudio\w*Particle\s*=\s*"([^"]+)\")"),
        std::regex(R"(constexpr\s+const\s+char\s*\*\s*k\w*Sound\s*=\s*"([^"]+)\")"),
    };
    std::set<std::string> names;
    // The source folder is compiled in as an absolute or build-relative prefix, so the sources
    // must still be there when the test runs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FW_SOURCE_DIR "/src/game")) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        // The end iterator is the default-constructed one. The set drops repeats, so a name used
        // in many places is checked once.
        for (const auto& pattern : patterns)
            for (std::sregex_iterator it(body.begin(), body.end(), pattern), end; it != end; ++it)
                names.insert((*it)[1].str());
    }
    return names;
}

TEST(SoundClipNames, EverySoundTheGameNamesHasASynthesizedClip) {
    // Clips must be registered before any lookup, as this test loads no scene that could do it.
    fw::AddSoundManagerClips();
    std::set<std::string> names = SoundNamesInTheGame();
    // The scan itself must see the known calls, or an empty result would pass.
    for (const char* known : {"bulletFly", "bulletMuzzle", "bulletImpact", "coinAddSound", "repairDoorSound",
                              "beforePlaySound", "bulletThunderSound", "playSound"})
        EXPECT_TRUE(names.count(known)) << known << " is no longer found by the scan";
    // Adds the names from the manager's own table, which the text scan need not find.
    for (const auto& spec : fw::SoundManager::Sources())
        names.insert(spec.name);
    for (const auto& name : names) {
        const fw::AudioClip* clip = fw::Audio::FindClip(name);
        // Stops at the first missing clip, because the next line reads through the pointer.
        ASSERT_NE(clip, nullptr) << "no clip for '" << name << "'";
        EXPECT_GT(clip->seconds(), 0.0) << name;
    }
}

class ShotSoundTest : public GamePlayTest {
protected:
    // The cast to a reference throws if another device is installed, so a test cannot go on with
    // counts from the wrong one.
    fw::SilentAudioDevice& device() { return dynamic_cast<fw::SilentAudioDevice&>(fw::Audio::Device()); }
};

TEST_F(ShotSoundTest, ShotClipsPlayAsOverlappingOneShotsOnlyWithSoundOn) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    // The value doubles as the factor in the expected counts: two shots add 2 with sound on and 0
    // with it off.
    for (int sound : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "IsSound " << sound);
        fw::PlayerPrefs::SetInt(fw::Variable::IsSound, sound);
        fw::LogCapture log;
        for (const char* clip : {"bulletMuzzle", "bulletFly", "bulletImpact"}) {
            // Plays started and clips sounding now are kept apart. If a second shot restarted the
            // first, the plays would rise by two but the sounding clips by one.
            int before = device().PlayCount(clip), sounding = device().PlayingCount(clip);
            fw::PlayClip(clip);
            fw::PlayClip(clip);
            EXPECT_EQ(device().PlayCount(clip), before + 2 * sound) << clip;
            EXPECT_EQ(device().PlayingCount(clip), sounding + 2 * sound) << clip << ": a second shot does not cut the first";
        }
        for (const auto& line : log.lines)
            EXPECT_EQ(line.second.find("no sound named"), std::string::npos) << line.second;
    }
}

// The settings panel's switches, pressed as a player would, on the real sound
// manager and the silent device: what is switched off is not heard.
TEST_F(ShotSoundTest, TheSettingsSwitchesSilenceMusicAndEffects) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    harness->Frames(3);
    ASSERT_NE(fw::SoundManager::instance, nullptr);
    // Reports whether the button could be pressed and then runs a frame, so the effect of the
    // press is in place when the caller checks it.
    auto press = [&](const std::string& name) {
        bool pressed = fw::ScenarioHooks::Get().pressButton(name);
        harness->Frame();
        return pressed;
    };
    auto musicSounding = [] {
        int n = 0;
        for (fw::AudioSource* track : fw::SoundManager::instance->listMusic)
            n += track->isPlaying() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(fw::SoundManager::instance->beforePlaySound->isPlaying()) << "the between-stages music is on at start";
    ASSERT_TRUE(press("btnSetting"));
    // Gives the settings panel half a second of game time before its switches are used.
    harness->RunSeconds(0.5);

    ASSERT_TRUE(press("btnMusic"));
    EXPECT_EQ(fw::PlayerPrefs::GetInt(fw::Variable::IsMusic), 0);
    // Counts all music tracks, so a different track starting in place of the stopped one would be
    // noticed too.
    EXPECT_EQ(musicSounding(), 0);
    ASSERT_TRUE(press("btnSound"));
    EXPECT_EQ(fw::PlayerPrefs::GetInt(fw::Variable::IsSound), 0);
    // Taken after sound is switched off. The same number serves twice: unchanged by the muted
    // shot, and one higher once sound is back, so the muted shot is not played late.
    int shots = device().PlayCount("bulletMuzzle");
    fw::PlayClip("bulletMuzzle");
    EXPECT_EQ(device().PlayCount("bulletMuzzle"), shots);

    ASSERT_TRUE(press("btnMusic"));
    EXPECT_TRUE(fw::SoundManager::instance->beforePlaySound->isPlaying()) << "music back on resumes the track of the moment";
    ASSERT_TRUE(press("btnSound"));
    fw::PlayClip("bulletMuzzle");
    EXPECT_EQ(device().PlayCount("bulletMuzzle"), shots + 1);
}

} // namespace
