/*
 * Puts up a canvas with a background stretched over it and a load bar holding a label and a
 * progress fill, then creates the object that carries Splash and LoadingScene. The interface is
 * built first because Splash is handed pointers to the bar and its fill.
 */
#include "game/scenes/LoadingSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/stage/LoadingScene.h"
#include "game/stage/Splash.h"

namespace fw {

void BuildLoadingScene(Scene& scene) {
    auto* canvas = scene.CreateObject("LoadingCanvas")->AddComponent<Canvas>();
    auto* background = canvas->root().AddChild<Image>("Background");
    background->Stretch();
    background->SetColor({0.09f, 0.11f, 0.16f, 1.0f});

    // Hidden until the load begins, so an empty "SceneLoading" shows no bar that never moves.
    UIElement* loadBar = canvas->root().AddChild("loadBar");
    loadBar->anchoredPosition = {0.0f, 400.0f};
    loadBar->sizeDelta = {760.0f, 200.0f};
    loadBar->SetActive(false);
    auto* label = loadBar->AddChild<Text>("LoadingText");
    label->anchoredPosition = {0.0f, -60.0f};
    label->sizeDelta = {760.0f, 80.0f};
    label->text = "Loading...";
    label->fontSize = 56.0f;
    auto* back = loadBar->AddChild<Image>("progressBarBack");
    back->anchoredPosition = {0.0f, 40.0f};
    back->sizeDelta = {760.0f, 48.0f};
    back->SetColor({0.2f, 0.22f, 0.28f, 1.0f});
    auto* fill = back->AddChild<Image>("progressBar");
    fill->Stretch();
    fill->SetColor({0.35f, 0.85f, 0.45f, 1.0f});
    fill->SetFillAmount(0.0f);

    GameObject* object = scene.CreateObject("LoadingScene");
    auto* splash = object->AddComponent<Splash>();
    // loadBar is the parent of the label, the back and the fill, so switching it covers the three
    // together, while progressBar is the part whose fill amount starts at zero.
    splash->loadBar = loadBar;
    splash->progressBar = fill;
    object->AddComponent<LoadingScene>();
}

} // namespace fw
