#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace fw {

class Button;
class Text;
class UIElement;

// The local rewarded video: a full-screen sponsor panel with a countdown and a close
// button, on a canvas above every other. It counts in real time, so the slow motion
// of a death fall or a paused game does not stretch it, but it stands still while
// the game is in the background.
class SponsorScreen : public Component {
public:
    static constexpr int kSeconds = 5;

    // Shows the panel; `finished(true)` once the countdown has run out (the panel then
    // closes itself), `finished(false)` when the close button was pressed first.
    void Show(std::function<void(bool watched)> finished);
    bool showing() const;
    // Held while the game is in the background; a countdown shown meanwhile waits too.
    void SetPaused(bool paused) { paused_ = paused; }

    void Awake() override;

private:
    Routine CountdownCor();
    void Close();
    void Finish(bool watched);

    UIElement* panel_ = nullptr;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
    std::function<void(bool)> finished_;
    RoutineHandle countdownCor_;
    bool paused_ = false;
};

} // namespace fw
