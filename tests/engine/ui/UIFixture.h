#pragma once

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

// An empty scene with the UI and tweens in the frame, and a pointer to drive them.
class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fw::Tweens::Install();
        fw::UI::Install();
        fw::Input::Reset();
    }
    void TearDown() override {
        fw::Input::Reset();
        EngineTest::TearDown();
    }

    fw::Canvas& MakeCanvas(const char* name = "UI", int sortOrder = 0) {
        auto* canvas = scene().CreateObject(name)->AddComponent<fw::Canvas>();
        canvas->sortOrder = sortOrder;
        return *canvas;
    }
    template <class T> T* Add(fw::UIElement& parent, const char* name, glm::vec2 topLeft, glm::vec2 size) {
        T* e = parent.AddChild<T>(name);
        e->anchorMin = e->anchorMax = e->pivot = glm::vec2(0.0f);
        e->anchoredPosition = topLeft;
        e->sizeDelta = size;
        return e;
    }

    // The frame loop clears the pointer's edges only when the game installed it.
    void Frame() {
        fw::Engine::Tick(fw::Engine::kHeadlessFrame);
        fw::Input::EndFrame();
    }
    void Down(glm::vec2 p) {
        fw::Input::SetPointer(p, true);
        Frame();
    }
    void Move(glm::vec2 p) {
        fw::Input::SetPointer(p, true);
        Frame();
    }
    void Up(glm::vec2 p) {
        fw::Input::SetPointer(p, false);
        Frame();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }
};
