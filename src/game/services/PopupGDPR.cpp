/*
 * Builds the consent popup hidden, shows it on request and stores the answer. Awake creates the
 * panel and both buttons, SetUp reveals them and binds the clicks, and either click ends in
 * Answer, which saves the choice, hides the panel and lets the ads facade start. SetUp relies on
 * the pointers Awake fills in, so Awake must have run first.
 */
#include "game/services/PopupGDPR.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "game/services/AdsController.h"
#include "game/services/Settings.h"

namespace fw {
namespace {

// Both buttons share size and height and differ in x: at -200 and 200 with a width of 360 they
// stand 40 units apart. The label is a stretched child named after its button, such as
// btnAgreeText.
Button* AddButton(UIElement& parent, const char* name, const char* label, float x, glm::vec4 colour) {
    auto* button = parent.AddChild<Button>(name);
    button->anchoredPosition = {x, 260.0f};
    button->sizeDelta = {360.0f, 140.0f};
    button->SetColor(colour);
    auto* text = button->AddChild<Text>(std::string(name) + "Text");
    text->Stretch();
    text->fontSize = 56.0f;
    text->text = label;
    return button;
}

} // namespace

void PopupGDPR::Awake() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    // A canvas already on the object is reused, so one is added only when there is none.
    if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
    canvas->sortOrder = 900;
    // The root carries the popup's name, so it is the root that shows and hides:
    // a name read while the popup is away must say it is away.
    panel = &canvas->root();
    panel->SetActive(false);
    auto* cover = panel->AddChild<Image>("PopupGDPRCover");
    cover->Stretch();
    cover->SetColor({0.0f, 0.0f, 0.0f, 0.7f});

    auto* box = cover->AddChild<Image>("PopupGDPRBox");
    box->sizeDelta = {900.0f, 800.0f};
    box->SetColor({0.95f, 0.95f, 0.97f, 1.0f});
    auto* text = box->AddChild<Text>("PopupGDPRText");
    text->anchoredPosition = {0.0f, -120.0f};
    text->sizeDelta = {800.0f, 420.0f};
    text->fontSize = 44.0f;
    text->SetColor({0.1f, 0.1f, 0.12f, 1.0f});
    text->text = "May our sponsors use data about this device to choose the videos you are offered?";
    btnNoAgree = AddButton(*box, "btnNoAgree", "No", -200.0f, {0.6f, 0.6f, 0.65f, 1.0f});
    btnAgree = AddButton(*box, "btnAgree", "Agree", 200.0f, {0.2f, 0.6f, 0.3f, 1.0f});
    // Enter agrees; the answer is the player's, so no key closes the popup without one.
    UIControls::RegisterPanel(panel, btnAgree, nullptr);
}

void PopupGDPR::SetUp() {
    panel->SetActive(true);
    // Old listeners are dropped first, so calling SetUp twice does not make one click answer
    // twice.
    btnAgree->onClick.RemoveAllListeners();
    btnAgree->onClick.AddListener([this] { OnClickAgree(); });
    btnNoAgree->onClick.RemoveAllListeners();
    btnNoAgree->onClick.AddListener([this] { OnClikNoAgree(); });
}

void PopupGDPR::OnClickAgree() { Answer(1); }

void PopupGDPR::OnClikNoAgree() { Answer(2); }

// The answer is written and saved before InitStart runs, so ads that start from here can already
// read it. The panel is hidden even when there is no ads facade to start.
void PopupGDPR::Answer(int consent) {
    PlayerPrefs::SetInt(Settings::AdsConsentKey(), consent);
    PlayerPrefs::Save();
    panel->SetActive(false);
    if (AdsController::instance) AdsController::instance->InitStart();
}

} // namespace fw
