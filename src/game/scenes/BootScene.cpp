/*
 * Builds the splash as a tree of plain coloured boxes and one text, so it can be drawn before game
 * art is loaded. BuildBoot makes the services and the sound manager first, then the canvas, and
 * hands the bar's fill to SplashScene last. PrepareDirectLoad does only the service part, for
 * scenes opened without the splash.
 */
#include "game/scenes/BootScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/Services.h"
#include "game/stage/SoundManager.h"
#include "game/stage/SplashScene.h"

namespace fw {
namespace {

constexpr glm::vec4 kBackground = kSplashBackground;
constexpr glm::vec4 kEmblem{0.95f, 0.62f, 0.18f, 1.0f};
constexpr glm::vec4 kEmblemInner{0.2f, 0.45f, 0.75f, 1.0f};
constexpr glm::vec4 kBarBack{0.2f, 0.22f, 0.28f, 1.0f};
constexpr glm::vec4 kBarFill{0.35f, 0.85f, 0.45f, 1.0f};

Image* Box(UIElement& parent, const char* name, glm::vec2 position, glm::vec2 size, const glm::vec4& color) {
    auto* image = parent.AddChild<Image>(name);
    image->anchoredPosition = position;
    image->sizeDelta = size;
    image->SetColor(color);
    return image;
}

} // namespace

void BuildBoot(Scene& scene) {
    CreateKeptServices();
    CreateConsentPopup();
    SoundManager::AddTo(scene);

    auto* canvas = scene.CreateObject("SplashCanvas")->AddComponent<Canvas>();
    auto* background = canvas->root().AddChild<Image>("Background");
    background->Stretch();
    background->SetColor(kBackground);

    // The logo: a tower-shield emblem over the game's name.
    UIElement* logo = canvas->root().AddChild("Logo");
    logo->anchoredPosition = {0.0f, -200.0f};
    logo->sizeDelta = {700.0f, 700.0f};
    Box(*logo, "Emblem", {0.0f, -80.0f}, {360.0f, 420.0f}, kEmblem);
    // Shares the emblem's centre and is 100 units smaller each way, which leaves a rim 50 units
    // wide.
    Box(*logo, "EmblemInner", {0.0f, -80.0f}, {260.0f, 320.0f}, kEmblemInner);
    // The centres fall at x -120, 0 and 120, even across the emblem's 360 units.
    for (int i = 0; i < 3; ++i)
        Box(*logo, "Battlement", {-120.0f + 120.0f * static_cast<float>(i), -320.0f}, {80.0f, 70.0f}, kEmblem);
    auto* title = logo->AddChild<Text>("Title");
    title->anchoredPosition = {0.0f, 250.0f};
    title->sizeDelta = {900.0f, 160.0f};
    title->text = "fortwave";
    title->fontSize = 120.0f;
    title->shadow = true;

    UIElement* bar = Box(canvas->root(), "LoadingBarBack", {0.0f, 600.0f}, {760.0f, 48.0f}, kBarBack);
    auto* fill = bar->AddChild<Image>("LoadingBar");
    // Stretched over the 760-unit back, so a fill amount of 0.5 covers 380 units of it.
    fill->Stretch();
    fill->SetColor(kBarFill);
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);

    auto* splash = scene.CreateObject("SplashScene")->AddComponent<SplashScene>();
    splash->LoadingBar = fill;
}

void PrepareDirectLoad(const std::string& /*sceneName*/) {
    CreateKeptServices();
    // The check keeps a second sound manager from being added when one already exists.
    if (!SoundManager::instance) SoundManager::AddTo(SceneManager::PersistentScene());
}

} // namespace fw
