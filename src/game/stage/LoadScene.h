#pragma once

#include "engine/core/Component.h"

namespace fw {

class Button;

// A restart button: reopens the scene in play.
class LoadScene : public Component {
public:
    Button* btnRes = nullptr;

    void RestartScene();

    void Start() override;
};

} // namespace fw
