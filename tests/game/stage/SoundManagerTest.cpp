/*
 * Checks that one SoundManager lives through scene loads without doubling its music, that its
 * table of sources matches the audio components it holds, and that the GameSeams callbacks drive
 * those components. Each test loads GamePlay through the fixture's harness first, because the load
 * is what sets SoundManager::instance and fills the seams. Results are read from the AudioSource
 * itself or from the counts the silent device keeps per clip name. The last two tests cover the
 * teardown of instance and seams with the harness, and effect objects that play according to the
 * IsSound preference.
 */
#include "GamePlayFixture.h"

#include "app/Harness.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameSeams.h"
#include "game/data/Config.h"
#include "game/data/Variable.h"
#include "game/stage/EffectSound.h"
#include "game/stage/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using fw::SceneManager;
using fw::SoundManager;

// The kept manager sits in the persistent scene, so a result of one depends on ForEachScene
// visiting that scene along with the loaded ones.
int CountSoundManagers() {
    int n = 0;
    SceneManager::ForEachScene([&](fw::Scene& scene) {
        // Destroyed objects can still be listed for a while. Skipping them keeps a duplicate that
        // has already been discarded out of the count.
        for (auto& o : scene.objects())
            if (!o->IsDestroyed() && o->GetComponent<SoundManager>()) ++n;
    });
    return n;
}

class SoundManagerTest : public GamePlayTest {
protected:
    // Casting to a reference throws std::bad_cast if another kind of device is installed, so a
    // wrong setup fails the test at once.
    fw::SilentAudioDevice& device() { return dynamic_cast<fw::SilentAudioDevice&>(fw::Audio::Device()); }

    // Through the boot scene, with the ads ready at once.
    void Boot() {
        fw::Config::FIRST_LOAD_ADS_DONE = true;
        // A fatal failure here leaves only Boot, not the test that called it; the caller's own
        // check of the instance comes next.
        ASSERT_TRUE(harness->Load("Boot"));
        // The boot scene moves on to GamePlay by itself after some frames. The limit of 600 turns
        // a boot that never finishes into a failed assertion below instead of an endless loop.
        for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "GamePlay"; ++i) harness->Frame();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "GamePlay");
        harness->Frames(2);
    }
    // The extra frames give the new scene's objects, including any second SoundManager, time to
    // start before the caller counts them.
    void ReloadGamePlay() {
        SceneManager::LoadScene("GamePlay");
        harness->Frames(3);
    }

};

TEST_F(SoundManagerTest, ASecondGamePlayLoadKeepsOneSoundManagerAndOneCopyOfTheMusic) {
    struct Case {
        const char* what;
        bool throughBoot;
    };
    for (const Case& c : {Case{"after the boot scene", true}, Case{"GamePlay loaded directly", false}}) {
        SCOPED_TRACE(c.what);
        // Destroy the old harness before building the next. With a plain assignment make_unique
        // would run first, and two harnesses would briefly share the static scenes, seams and
        // SoundManager::instance.
        harness.reset();
        harness = std::make_unique<fw::Harness>();
        if (c.throughBoot)
            Boot();
        else
            ASSERT_TRUE(harness->Load("GamePlay"));
        SoundManager* kept = SoundManager::instance;
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->scene(), &SceneManager::PersistentScene());
        EXPECT_EQ(CountSoundManagers(), 1);
        // The spawner starts the between-stage music when the scene starts.
        EXPECT_EQ(device().PlayingCount("beforePlaySound"), 1);

        ReloadGamePlay();
        ReloadGamePlay();
        // The count alone would also be one if a newcomer had replaced the first manager;
        // comparing the pointer shows that the original stays.
        EXPECT_EQ(SoundManager::instance, kept);
        EXPECT_EQ(CountSoundManagers(), 1);
        // Each load starts the between-stage music again, so stacked copies would show here as a
        // count of 2 or 3 after the two reloads.
        EXPECT_EQ(device().PlayingCount("beforePlaySound"), 1);
    }
}

TEST_F(SoundManagerTest, EveryNamedSourceHasItsOwnNonEmptyClipAndTheMusicIsListed) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    SoundManager& sounds = *SoundManager::instance;
    // Holds whole sample buffers, so two sources whose clips have different names but identical
    // audio are caught when the insert reports a duplicate.
    std::set<std::vector<int16_t>> seen;
    std::set<fw::AudioSource*> music;
    for (const SoundManager::SourceSpec& spec : SoundManager::Sources()) {
        SCOPED_TRACE(spec.name);
        fw::AudioSource* source = sounds.Find(spec.name);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameObject()->name, spec.name);
        EXPECT_EQ(source->loop, spec.loop);
        const fw::AudioClip* clip = fw::Audio::FindClip(source->clip);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->seconds(), 0.1);
        EXPECT_TRUE(std::any_of(clip->samples.begin(), clip->samples.end(), [](int16_t s) { return s != 0; }));
        EXPECT_TRUE(seen.insert(clip->samples).second) << "same samples as another clip";
        if (spec.music) music.insert(source);
    }
    // Compared as sets, so the order of listMusic does not matter, only which sources are in it.
    EXPECT_EQ(std::set<fw::AudioSource*>(sounds.listMusic.begin(), sounds.listMusic.end()), music);
    // Fixed on purpose apart from the table: marking another source as music means changing this
    // number too.
    EXPECT_EQ(music.size(), 4u);
    EXPECT_EQ(sounds.beforePlaySound, sounds.Find("beforePlaySound"));
    EXPECT_EQ(sounds.bulletThunderSound, sounds.Find("bulletThunderSound"));
}

TEST_F(SoundManagerTest, TheSeamsPlayPauseAndStopTheNamedSources) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    auto& seams = fw::GameSeams::Get();
    ASSERT_TRUE(seams.music && seams.playSound && seams.coinMoveBaseSound && seams.stopAllMusic);
    SoundManager& sounds = *SoundManager::instance;

    seams.music("playBossSound", true);
    // The scene start has already set this track playing, so there is something to pause. Passing
    // false pauses the track and does not stop it.
    seams.music("beforePlaySound", false);
    EXPECT_TRUE(sounds.playBossSound->isPlaying());
    EXPECT_TRUE(sounds.beforePlaySound->isPaused());

    // Compared as a difference, since the scene may have played the clip before this point.
    int coins = device().PlayCount("coinAddSound");
    seams.playSound("coinAddSound");
    EXPECT_EQ(device().PlayCount("coinAddSound"), coins + 1);

    seams.coinMoveBaseSound(true);
    EXPECT_TRUE(sounds.coinMoveBaseSound->isPlaying());
    seams.coinMoveBaseSound(false);
    EXPECT_FALSE(sounds.coinMoveBaseSound->isPlaying());

    seams.music("introSound", true);
    seams.music("playSound", true);
    // Started through the music seam like the two tracks above, yet it is not in listMusic, so
    // stopAllMusic must leave it running.
    seams.music("bulletThunderSound", true);
    seams.stopAllMusic();
    for (fw::AudioSource* track : sounds.listMusic) EXPECT_FALSE(track->isPlaying()) << track->gameObject()->name;
    EXPECT_TRUE(sounds.bulletThunderSound->isPlaying()) << "an effect loop is not music";
}

TEST_F(SoundManagerTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    fw::LogCapture log;
    auto& seams = fw::GameSeams::Get();
    for (int i = 0; i < 3; ++i) seams.music("noSuchTrack", true);
    seams.playSound("noSuchTrack");
    int reports = 0;
    for (const auto& line : log.lines)
        if (line.second.find("noSuchTrack") != std::string::npos) ++reports;
    // Four calls through two different seams share this single report, so the name is remembered
    // across both of them.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(device().PlayCount("noSuchTrack"), 0);
}

TEST_F(SoundManagerTest, TheSeamsGoWithTheKeptSoundManager) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    ASSERT_TRUE(fw::GameSeams::Get().music);
    harness.reset();
    EXPECT_EQ(SoundManager::instance, nullptr);
    EXPECT_FALSE(fw::GameSeams::Get().music);
    EXPECT_FALSE(fw::GameSeams::Get().playSound);
}

// An effect object (a shot with its impact sound) shown and hidden as the game does.
TEST_F(SoundManagerTest, AnEffectSoundFollowsIsSoundEachTimeItsObjectIsShown) {
    ASSERT_TRUE(harness->Load("GamePlay"));
    // Created inactive, so that the clip and playOnAwake are in place before the object is first
    // shown.
    fw::GameObject* effect = SceneManager::GetActiveScene().CreateObject("Impact", nullptr, false);
    effect->AddComponent<fw::EffectSound>();
    auto* source = effect->AddComponent<fw::AudioSource>();
    source->clip = "repairDoorSound";
    source->playOnAwake = true;

    struct Show {
        int isSound;
        bool plays;
    };
    // The device may have played this clip before, for a repaired door.
    int played = device().PlayCount("repairDoorSound");
    // Alternating the setting covers both directions on one object: the plays added after each
    // showing are 0, 1, 1 and 2.
    for (Show show : {Show{0, false}, Show{1, true}, Show{0, false}, Show{1, true}}) {
        SCOPED_TRACE(testing::Message() << "IsSound " << show.isSound);
        fw::PlayerPrefs::SetInt(fw::Variable::IsSound, show.isSound);
        effect->SetActive(true);
        if (show.plays) ++played;
        // The preference acts through the source's enabled flag, and it has to be read anew at
        // each showing because the same component is reused.
        EXPECT_EQ(source->enabled(), show.plays);
        EXPECT_EQ(source->isPlaying(), show.plays);
        EXPECT_EQ(device().PlayCount("repairDoorSound"), played);
        effect->SetActive(false);
    }
}

} // namespace
