/*
 * Feeds short JSON scenarios to RunScenarioPath and checks its return code and the text it leaves
 * in two streams. A canvas built in code is registered once for the suite as a loadable scene, and
 * each Run writes a script whose first step loads it, so press counts start from zero every time.
 * The tests expect 0 when all steps hold, 1 when an expectation is wrong and 2 when a step names
 * an element that cannot be used.
 */
#include "app/ScenarioRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace fw;

namespace {

// A counter button whose label shows its presses, a half-filled bar at half scale,
// and a button on an inactive panel.
void BuildTinyCanvas(Scene& scene) {
    auto* canvas = scene.CreateObject("UI")->AddComponent<Canvas>();
    auto* count = canvas->root().AddChild<Button>("btnCount");
    auto* label = count->AddChild<Text>("countText");
    label->SetNumber(0.0f);
    // The press count lives inside the listener itself, hence mutable; it is raised before it is
    // shown, so the first press reads "1".
    count->onClick.AddListener([label, presses = 0]() mutable { label->SetNumber(static_cast<float>(++presses)); });
    auto* bar = canvas->root().AddChild<Image>("bar");
    bar->SetFillAmount(0.25f);
    bar->localScale = glm::vec3(0.5f);
    auto* panel = canvas->root().AddChild("hiddenPanel");
    panel->SetActive(false);
    panel->AddChild<Button>("btnHidden");
}

class UIScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SceneManager::Register("UITinyCanvas", BuildTinyCanvas); }
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("fw-ui-scenarios-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Splices the steps in after the load step, so they must be one or more JSON objects separated
    // by commas; an empty string would leave a dangling comma. The file stream is a temporary that
    // closes at the end of its statement, before the runner reads the file, and both outputs are
    // emptied so that a second Run is judged on its own text.
    int Run(const std::string& steps) {
        auto path = dir_ / "ui.json";
        std::ofstream(path) << R"({"steps": [{"load": "UITinyCanvas"}, )" << steps << "]}";
        out_.str("");
        err_.str("");
        return RunScenarioPath(path.string(), out_, err_);
    }
    std::string Output() const { return out_.str() + err_.str(); }

    fs::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(UIScenarioTest, PressesButtonsAndReadsElementsByName) {
    EXPECT_EQ(Run(R"(
        {"expect": {"ui:countText.text": "0", "ui:btnHidden.active": false, "ui:bar.fill": 0.25,
                    "ui:bar.scale": 0.5, "ui:btnCount.active": true}},
        {"press": "btnCount"},
        {"press": "btnCount"},
        {"expect": {"ui:btnCount.text": "2", "ui:countText.text": "2"}})"),
              0)
        << Output();
    EXPECT_EQ(out_.str(), "scenario ok\n");
}

TEST_F(UIScenarioTest, AWrongValueIsAFailedExpectation) {
    // One press makes the label "1". Both wrong values sit in one step and both are reported, so
    // the first mismatch does not hide the second.
    EXPECT_EQ(Run(R"({"press": "btnCount"}, {"expect": {"ui:countText.text": "5", "ui:bar.fill": 1}})"), 1);
    EXPECT_NE(out_.str().find(R"(ui:countText.text expected "5", found "1")"), std::string::npos) << Output();
    EXPECT_NE(out_.str().find("ui:bar.fill expected 1, found 0.25"), std::string::npos) << Output();
}

TEST_F(UIScenarioTest, PressingAnInactiveOrMissingButtonIsReportedNotCrashed) {
    // Three ways to fail: a button under an inactive panel, a name that does not exist, and an
    // active element that is an Image, not a Button.
    for (const char* name : {"btnHidden", "btnNowhere", "bar"}) {
        std::ostringstream step, message;
        step << R"({"press": ")" << name << '"' << '}';
        message << "no active button named '" << name << "'";
        EXPECT_EQ(Run(step.str()), 2) << name;
        EXPECT_NE(Output().find(message.str()), std::string::npos) << Output();
    }
    EXPECT_EQ(Run(R"({"expect": {"ui:nothing.active": true}})"), 2);
    EXPECT_NE(Output().find("no UI element named 'nothing'"), std::string::npos) << Output();
}

} // namespace
