/*
 * Plays JSON scenario files through fw::RunScenarioPath and checks the exit code and the text on
 * the two output streams. The code is 0 when the expectations held, 1 when some did not, and 2
 * when a file could not be used at all. Most tests write their scenario into a folder of their own
 * and then play it; one reads stored fixtures instead, and the last calls the parser directly. The
 * streams are shared by the whole fixture and cleared at the start of a run, so their text must be
 * checked before the next one.
 */
#include "app/ScenarioRunner.h"

#include "engine/core/Inspect.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process.
        dir_ = fs::temp_directory_path() / ("fw-scenarios-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that died before TearDown may have left a folder of this name, and its files
        // would be played by the folder tests.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        auto p = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. A second call with the same name replaces the file, which
        // the loops below rely on.
        std::ofstream(p) << text;
        return p.string();
    }
    int Run(const std::string& path) {
        // Without this reset, a message left by an earlier run could satisfy a search meant for
        // this one.
        out_.str("");
        err_.str("");
        return fw::RunScenarioPath(path, out_, err_);
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(ScenarioRunnerTest, PrefsWrittenBeforeTheFirstStepAreExpectedTyped) {
    // Covers how values compare. 1500.0 is met by a plain 1500, the {"float": 2} form stores a
    // float that 2.0 meets, and null is met by a preference that does not exist. The final frame
    // count is still the 2 of the first step, so neither set nor expect runs a frame.
    auto f = Write("prefs.json", R"({
        "name": "prefs round trip", "seed": 3, "clock": "2026-12-22T10:00:00",
        "prefs": {"StageCurrentPlaypref": 10, "CointCountPlaypref": 1500.0, "Forced": {"float": 2},
                  "SceneLoading": "GamePlay"},
        "steps": [
            {"frames": 2},
            {"expect": {"pref:StageCurrentPlaypref": 10, "pref:CointCountPlaypref": 1500,
                        "pref:Forced": 2.0, "pref:SceneLoading": "GamePlay", "pref:Missing": null,
                        "scene": "Empty", "timeScale": 1}},
            {"set": {"pref:CointCountPlaypref": 12.5}},
            {"expect": {"pref:CointCountPlaypref": 12.5, "field:Time.frameCount": 2}}
        ]})");
    EXPECT_EQ(Run(f), 0) << out_.str() << err_.str();
    EXPECT_EQ(out_.str(), "scenario ok\n");
}

TEST_F(ScenarioRunnerTest, FailedExpectationsAreListedAndCounted) {
    // Two of the three expectations fail and the scene holds, which gives "2 of 3". Both failures
    // must be listed, so checking goes on past the first one within a step.
    auto f = Write("fail.json", R"({"prefs": {"GemCountPlaypref": 3.0},
        "steps": [{"expect": {"pref:GemCountPlaypref": 4, "pref:Absent": 1, "scene": "Empty"}}]})");
    EXPECT_EQ(Run(f), 1);
    EXPECT_NE(out_.str().find("step 1: pref:GemCountPlaypref expected 4, found 3"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("step 1: pref:Absent expected 1, found absent"), std::string::npos);
    EXPECT_NE(out_.str().find("scenario failed: 2 of 3 expectations"), std::string::npos);
}

TEST_F(ScenarioRunnerTest, UntilRunsFramesAndReportsAtTheTimeout) {
    // The expect in step 2 wants exactly 30, so until must stop on the very frame its condition
    // holds. At 60 frames a second, 100000 frames would take over 1600 seconds, so step 3 is sure
    // to hit its half-second timeout. An until counts as one expectation, hence "1 of 3".
    auto f = Write("until.json", R"({"steps": [
        {"until": {"field:Time.frameCount": 30}, "timeout": 5},
        {"expect": {"field:Time.frameCount": 30}},
        {"until": {"field:Time.frameCount": 100000}, "timeout": 0.5}
    ]})");
    EXPECT_EQ(Run(f), 1);
    EXPECT_NE(out_.str().find("step 3: field:Time.frameCount expected 100000"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("failed: 1 of 3"), std::string::npos);
}

TEST_F(ScenarioRunnerTest, CallRunsARegisteredOperationThenAFrame) {
    int calls = 0;
    // Declared after calls so that it is destroyed first: the lambdas it is given hold a reference
    // to that counter.
    fw::InspectRegistrations reg;
    reg.Call("Probe.Poke", [&] { ++calls; });
    reg.Field("Probe.calls", [&] { return calls; });
    auto f = Write("call.json", R"({"steps": [{"call": "Probe.Poke"}, {"expect": {"field:Probe.calls": 1,
        "field:Time.frameCount": 1}}]})");
    EXPECT_EQ(Run(f), 0) << out_.str() << err_.str();
}

TEST_F(ScenarioRunnerTest, UnusableFilesExitTwoNamingFileStepAndWord) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The step numbers in the messages count from 1, so the faulty second step of the second case
    // is "step 2".
    const Case cases[] = {
        {"{not json", "bad JSON"},
        {R"({"steps": [{"run": 1}, {"jump": 2}]})", "step 2: unknown step 'jump'"},
        {R"({"steps": [{"expect": {"colour:x": 1}}]})", "step 1: unknown selector 'colour:x'"},
        {R"({"steps": [{"expect": {"ui:btnPlay.width": 1}}]})", "unknown selector 'ui:btnPlay.width'"},
        {R"({"steps": [{"run": 1, "frames": 2}]})", "one step per object"},
        {R"({"steps": [{"load": "NoSuchScene"}]})", "step 1: unknown scene 'NoSuchScene'"},
        {R"({"steps": [{"call": "Nobody.Home"}]})", "no operation 'Nobody.Home'"},
        {R"({"steps": [{"expect": {"field:Nobody.home": 1}}]})", "no field 'Nobody.home'"},
        {R"({"steps": [{"expect": {"obj:Nothing.active": true}}]})", "no object named 'Nothing'"},
        {R"({"steps": [{"press": "btnPlay"}]})", "no active button named 'btnPlay'"},
        {R"({"steps": [{"teleport": [0, 0, 0]}]})", "not available in this scene"},
        {R"({"steps": [{"expect": {"event:rv_show": 0}}]})", "not available in this scene"},
        {R"({"settings": {"ads": "sometimes"}, "steps": []})", "setting 'ads'"},
        {R"({"clock": "yesterday", "steps": []})", "'clock'"},
        {R"({"prefs": {"X": [1, 2]}, "steps": []})", "pref 'X'"},
        {R"({"stepz": []})", "unknown word 'stepz'"},
        {R"({"steps": [{"set": {"scene": "GamePlay"}}]})", "writes preferences only"},
    };
    for (auto& c : cases) {
        auto f = Write("bad.json", c.text);
        EXPECT_EQ(Run(f), 2) << c.text;
        EXPECT_NE(err_.str().find(f), std::string::npos) << "names the file: " << err_.str();
        EXPECT_NE(err_.str().find(c.mentions), std::string::npos) << c.text << " -> " << err_.str();
    }
}

TEST_F(ScenarioRunnerTest, AFolderRunsEveryFileInNameOrderWithASummary) {
    // Written before a-passes.json so that the order of creation differs from the order of names.
    Write("b-fails.json", R"({"steps": [{"expect": {"scene": "Elsewhere"}}]})");
    Write("a-passes.json", R"({"steps": [{"frames": 1}]})");
    // Must be skipped: the summary below counts two files, not three.
    Write("notes.txt", "not a scenario");
    EXPECT_EQ(Run(dir_.string()), 1);
    std::string text = out_.str();
    auto a = text.find("ok     a-passes.json");
    auto b = text.find("failed b-fails.json: 1 of 1 expectations");
    // Both positions must be real before they are compared, because npos is the largest value and
    // a missing second line would pass the EXPECT_LT.
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos) << text;
    EXPECT_LT(a, b);
    EXPECT_NE(text.find("1 passed, 1 failed\n"), std::string::npos);
    Write("c-broken.json", "[");
    EXPECT_EQ(Run(dir_.string()), 2) << "an unusable file outranks a failed one";
}

TEST_F(ScenarioRunnerTest, FakeClockAdvancesWithGameTimeAndTheClockStep) {
    // The clock step adds 86400 seconds, reaching 23:59:59 on the 23rd, and the two seconds of
    // play carry it to 00:00:01 on the 24th. Those two seconds are the 120 frames, so the clock
    // step itself runs none.
    auto f = Write("clock.json", R"({"clock": "2026-12-22T23:59:59", "seed": 9, "steps": [
        {"expect": {"field:LocalClock.now": "2026-12-22T23:59:59"}},
        {"clock": 86400}, {"run": 2.0},
        {"expect": {"field:Time.frameCount": 120, "field:LocalClock.now": "2026-12-24T00:00:01"}}]})");
    EXPECT_EQ(Run(f), 0) << out_.str() << err_.str();
}


// Nesting made here rather than stored: a file of 100,000 brackets helps nobody reading the fixtures.
std::string Nested(int levels, const std::string& inner = "1") {
    // Nested(2) gives "[[1]]".
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST_F(ScenarioRunnerTest, BadFixturesExitTwoNamingFileAndStep) {
    struct Case {
        const char* file;
        const char* mentions;
    };
    const Case cases[] = {
        {"run_number_overflow.json", "step 2: bad JSON: number overflow parsing '1e99999'"},
        {"run_beyond_a_day.json", "step 1: 'run' wants seconds from 0 to 86400"},
        {"run_negative.json", "step 1: 'run' wants seconds from 0 to 86400"},
        {"run_as_text.json", "step 1: 'run' wants seconds"},
        {"run_nan_text.json", "step 2: bad JSON: parse error at line 1"},
        {"frames_past_int.json", "step 1: 'frames' wants a whole number from 0 to 1000000"},
        {"frames_negative.json", "step 1: 'frames' wants a whole number"},
        {"frames_fraction.json", "step 1: 'frames' wants a whole number"},
        {"timeout_beyond_a_day.json", "step 1: 'timeout' wants seconds from 0 to 86400"},
        {"clock_beyond_a_century.json", "step 1: 'clock' wants seconds"},
        {"teleport_far_away.json", "step 1: 'teleport' wants coordinates from -100000 to 100000"},
        {"teleport_wrong_type.json", "step 1: 'teleport' wants a tag or [X, Y, Z]"},
        {"joystick_one_axis.json", "step 1: 'joystick' wants [H, V]"},
        {"autokill_as_text.json", "step 1: 'autoKill' wants true or false"},
        {"pref_past_float.json", "pref 'CointCountPlaypref' is out of the float range"},
        {"pref_forced_float_past_range.json", "pref 'CointCountPlaypref' is out of the float range"},
        {"set_pref_past_int.json", "step 2: pref 'StageCurrentPlaypref' is out of the int range"},
        {"seed_negative.json", "'seed' wants a whole number"},
    };
    const fs::path folder = fs::path(FW_SOURCE_DIR) / "tests/fixtures/scenarios/bad";
    std::set<std::string> covered;
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        covered.insert(c.file);
        const std::string path = (folder / c.file).string();
        EXPECT_EQ(Run(path), 2) << out_.str() << err_.str();
        // Searching backwards from position 0 can match only at the start, so this demands that
        // the message begins with the path.
        EXPECT_EQ(err_.str().rfind(path + ": ", 0), 0u) << err_.str();
        EXPECT_NE(err_.str().find(c.mentions), std::string::npos) << err_.str();
        // Holds even where the fault lies in step 2: the whole file is checked before its first
        // step is played.
        EXPECT_EQ(out_.str(), "") << "nothing was played";
    }
    // A fixture added to the folder without an entry in the table fails here, so none can lie
    // there untested.
    for (auto& entry : fs::directory_iterator(folder))
        EXPECT_TRUE(covered.count(entry.path().filename().string())) << entry.path() << " has no case above";
}

TEST_F(ScenarioRunnerTest, DeepOrHugeFilesAreRefusedBeforeTheyAreBuilt) {
    struct Case {
        std::string text;
        int exitCode;
        const char* mentions;
    };
    // Depth counts the enclosing containers too. In the third case the root, the steps array, the
    // step and its expect object make 4, and 60 brackets bring it to exactly 64. In the second,
    // the root and prefs make 2, so 63 brackets already reach 65. The last name is 5 MiB long,
    // past the size limit.
    const Case cases[] = {
        {R"({"steps": [{"frames": 1}, {"expect": {"scene": )" + Nested(100000) + "}}]}", 2,
         "step 2: a value is nested deeper than 64 levels"},
        {R"({"prefs": {"X": )" + Nested(63, "{}") + R"(}, "steps": []})", 2, "nested deeper than 64 levels"},
        // Exactly at the limit the file is used: the expectation simply does not hold.
        {R"({"steps": [{"expect": {"scene": )" + Nested(60) + "}}]}", 1, "scenario failed: 1 of 1"},
        {R"({"steps": [], "name": ")" + std::string(5 << 20, 'x') + "\"}", 2, "larger than 4 MiB"},
    };
    for (auto& c : cases) {
        auto f = Write("shape.json", c.text);
        EXPECT_EQ(Run(f), c.exitCode) << c.mentions;
        // The streams are joined because a refusal is reported on err_ and a failed expectation on
        // out_.
        EXPECT_NE((out_.str() + err_.str()).find(c.mentions), std::string::npos) << out_.str() << err_.str();
    }
}

TEST_F(ScenarioRunnerTest, AFolderReportsABadFileAndGoesOnToTheNext) {
    Write("a-overflow.json", R"({"steps": [{"run": 1e99999}]})");
    Write("b-passes.json", R"({"steps": [{"frames": 1}, {"expect": {"field:Time.frameCount": 1}}]})");
    Write("c-deep.json", R"({"steps": [{"expect": {"scene": )" + Nested(100000) + "}}]}");
    // Unlike 1e99999, 1e308 fits in a double, so it gets through the JSON parser and is stopped by
    // the range check on 'run'.
    Write("d-forever.json", R"({"steps": [{"run": 1e308}]})");
    EXPECT_EQ(Run(dir_.string()), 2);
    const std::string text = out_.str();
    // One search across all the lines also pins their order and shows that nothing is printed
    // between them.
    EXPECT_NE(text.find("error  a-overflow.json\nok     b-passes.json\nerror  c-deep.json\nerror  d-forever.json\n"
                        "1 passed, 3 failed\n"),
              std::string::npos)
        << text;
    EXPECT_NE(err_.str().find("a-overflow.json: step 1: bad JSON"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("d-forever.json: step 1: 'run' wants seconds"), std::string::npos) << err_.str();
}

TEST_F(ScenarioRunnerTest, EachFileOfAFolderCountsOnlyItsOwnEvents) {
    // The same scenario is played twice in one process. If event counts carried over, the second
    // file would find 2 where it expects 1.
    const char* revive = R"({"settings": {"ads": "reward"}, "steps": [
        {"load": "GamePlay"}, {"call": "PlayerManager.TakeFatalHit"},
        {"until": {"ui:replayPanel.active": true}, "timeout": 10}, {"press": "btnRevive"},
        {"expect": {"event:rewarded_video_show": 1, "event:rv_show": 1}}]})";
    Write("a-revive.json", revive);
    Write("b-revive-again.json", revive);
    EXPECT_EQ(Run(dir_.string()), 0) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find("2 passed, 0 failed"), std::string::npos) << out_.str();
}

TEST_F(ScenarioRunnerTest, TheParseIsAPureFunctionOfTheText) {
    fw::ScenarioParse good = fw::ParseScenarioText(
        R"({"seed": 4, "prefs": {"A": 2}, "steps": [{"frames": 3}, {"until": {"scene": "GamePlay"}, "timeout": 2}]})");
    // The lines below dereference the scenario, so the test has to stop here if there is none.
    ASSERT_TRUE(good.scenario) << good.error;
    EXPECT_EQ(good.scenario->seed, 4u);
    ASSERT_EQ(good.scenario->steps.size(), 2u);
    EXPECT_EQ(good.scenario->steps[1].kind, "until");
    EXPECT_EQ(good.scenario->steps[1].timeout, 2.0);
    EXPECT_EQ(good.scenario->steps[1].expectations.at(0).selector.text, "scene");

    // 2147483648 is one more than a 32-bit int can hold, so the range must be checked before the
    // number is narrowed.
    fw::ScenarioParse bad = fw::ParseScenarioText(R"({"steps": [{"frames": 2147483648}]})");
    EXPECT_FALSE(bad.scenario);
    // Compared whole: the parser is given no path, so its error starts at the step and the file
    // name is put in front elsewhere.
    EXPECT_EQ(bad.error, "step 1: 'frames' wants a whole number from 0 to 1000000");
}

} // namespace
