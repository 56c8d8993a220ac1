#pragma once

#include "engine/core/Component.h"

namespace fw {

class Button;
class UIElement;

// The consent question asked once per installation before rewarded videos start:
// the answer is stored under the consent key (1 agreed, 2 declined), and either
// answer starts the ads. Its canvas sits on the facade's kept object, so an
// unanswered popup outlives the boot scene.
class PopupGDPR : public Component {
public:
    UIElement* panel = nullptr;
    Button* btnAgree = nullptr;
    Button* btnNoAgree = nullptr;

    void Awake() override;

    // Shows the popup and binds its two buttons.
    void SetUp();
    void OnClickAgree();
    void OnClikNoAgree();

private:
    void Answer(int consent);
};

} // namespace fw
