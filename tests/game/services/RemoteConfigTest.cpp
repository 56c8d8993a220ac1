/*
 * Checks how the remote configuration moves from defaults to fetched values and on into the static
 * settings. The source is a preference holding either a file path or a URL: a file is applied by
 * the time Init returns, while a URL answer arrives later through the main queue. The
 * configuration is a process-wide singleton, so it is reset before and after the tests, and again
 * wherever one test needs a second fetch.
 */
#include "RawHttpServer.h"
#include "ServicesFixture.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/services/RemoteConfig.h"
#include "game/services/Settings.h"

#include <filesystem>
#include <fstream>

using namespace fw;

namespace {

class RemoteConfigTest : public ServicesTest {
protected:
    // The base set-up must come first, since it builds the engine and save. The file name carries
    // the test's name, so tests of this suite running side by side do not overwrite one another's
    // source.
    void SetUp() override {
        ServicesTest::SetUp();
        RemoteConfig::Get().Reset();
        file = std::filesystem::temp_directory_path() /
               (std::string("fw_remote_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    }
    void TearDown() override {
        RemoteConfig::Get().Reset();
        std::filesystem::remove(file);
        ServicesTest::TearDown();
    }
    void UseFile(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Init reads it.
        std::ofstream(file) << text;
        PlayerPrefs::SetString(Variable::SettingRemoteConfig, file.string());
    }
    static RemoteConfig& config() { return RemoteConfig::Get(); }

    std::filesystem::path file;
};

} // namespace

TEST_F(RemoteConfigTest, TheTenDefaultsStandWithoutASource) {
    config().Init();
    EXPECT_TRUE(config().isInit);
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{
             {"cf_level_show_rate", 2}, {"cf_inter_level_show", 0}, {"cf_inter_time_delay_inter", 10},
             {"cf_reward_video_time_delay_inter", 1}, {"cf_aoa_time_delay_inter", 1},
             {"cf_inter_time_auto_ingame", 29}})
        EXPECT_EQ(config().GetInt(key), value) << key;
    for (const auto& [key, value] : std::vector<std::pair<std::string, bool>>{
             {"cf_enable_inter_back_popup", false}, {"cf_enable_aoa_first_open_active", true},
             {"cf_enable_aoa_resume_active", true}, {"cf_enable_connectnetwork_active", true}})
        EXPECT_EQ(config().GetBool(key), value) << key;
}

TEST_F(RemoteConfigTest, AFetchedFileIsActivatedAndCopiedIntoTheSettings) {
    // One entry for each path: a plain override, a number below the accepted range, a boolean, a
    // number given as a string, and a key without a default.
    UseFile(R"({"cf_level_show_rate": 5, "cf_inter_time_auto_ingame": 0, "cf_enable_connectnetwork_active": false,
               "cf_inter_level_show": "3", "cf_unknown": 1})");
    LogCapture log;
    config().Init();
    EXPECT_EQ(config().GetInt("cf_level_show_rate"), 5);
    EXPECT_EQ(config().GetInt("cf_inter_level_show"), 0) << "a value of the wrong type keeps its default";
    EXPECT_TRUE(log.Contains("cf_inter_level_show"));
    EXPECT_EQ(Settings::remote.levelShowRate, 5);
    // The fallback belongs to the copy into the settings: the file's 0 is replaced by 29 there.
    EXPECT_EQ(Settings::remote.interTimeAutoIngame, 29) << "zero or less falls back to 29";
    EXPECT_FALSE(Settings::remote.enableConnectNetworkActive);
    EXPECT_EQ(Settings::remote.interTimeDelayInter, 10);
}

TEST_F(RemoteConfigTest, AnUnreadableSourceKeepsTheDefaultsWithALoggedError) {
    // Broken JSON, valid JSON that is not an object, and an empty file.
    for (const char* text : {"{not json", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        config().Reset();
        UseFile(text);
        LogCapture log;
        config().Init();
        EXPECT_TRUE(log.Contains("the defaults stay"));
        EXPECT_EQ(config().GetInt("cf_level_show_rate"), 2);
        EXPECT_EQ(Settings::remote.levelShowRate, 2);
    }
    // Without this reset the Init below would do nothing, as a launch fetches once.
    config().Reset();
    PlayerPrefs::SetString(Variable::SettingRemoteConfig, (file.string() + ".missing"));
    LogCapture log;
    config().Init();
    EXPECT_TRUE(log.Contains("cannot read the file"));
}

TEST_F(RemoteConfigTest, OneFetchPerLaunch) {
    UseFile(R"({"cf_level_show_rate": 5})");
    config().Init();
    // The second file is valid and differs, so a repeated fetch would show as 7.
    UseFile(R"({"cf_level_show_rate": 7})");
    config().Init();
    EXPECT_EQ(config().GetInt("cf_level_show_rate"), 5);
}

TEST_F(RemoteConfigTest, AUrlIsFetchedOffTheMainThread) {
    RawHttpServer server(RawHttpServer::Ok(R"({"cf_aoa_time_delay_inter": 4})"));
    PlayerPrefs::SetString(Variable::SettingRemoteConfig, "http://" + server.host() + "/config.json");
    config().Init();
    EXPECT_EQ(config().GetInt("cf_aoa_time_delay_inter"), 1) << "the defaults hold until the answer";
    // The answer is applied when the main queue runs, so the loop pumps it. 2000 rounds of 2 ms
    // give it at least four seconds, and a fetch that never lands fails below instead of hanging.
    for (int i = 0; i < 2000 && config().GetInt("cf_aoa_time_delay_inter") == 1; ++i) {
        MainQueue::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(config().GetInt("cf_aoa_time_delay_inter"), 4);
    EXPECT_EQ(Settings::remote.aoaTimeDelayInter, 4);
}

TEST_F(RemoteConfigTest, TheAnalyticsStartInitialisesIt) {
    // Init is not called here: starting the services has to reach it.
    Start("reward");
    EXPECT_TRUE(config().isInit);
}
