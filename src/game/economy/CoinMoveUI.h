#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UIElement.h"

#include <glm/glm.hpp>

#include <functional>
#include <queue>

namespace fw {

// Coin and gem tokens that fly from a reward to the HUD counters. It only
// shows a gain; whoever pays the reward banks it. Goes on the canvas object of
// a scene that shows rewards; its tokens are made once and reused.
class CoinMoveUI : public Component {
public:
    inline static CoinMoveUI* ins = nullptr;

    // Makes one token under `parent`. Left empty, a plain coin or gem picture is made.
    using TokenTemplate = std::function<UIElement*(UIElement& parent)>;

    Ref<UIElement> tokenParent; // left empty: the root of the canvas on this object
    TokenTemplate coinTemplate;
    TokenTemplate gemTemplate;
    Ref<UIElement> targetCoin;
    Ref<UIElement> targetGem;
    glm::vec2 targetCoinPosition{0.0f};
    glm::vec2 targetGemPosition{0.0f};
    float maxCoint = 10.0f;
    float maxGem = 10.0f;
    std::queue<UIElement*> conitsQueue;
    std::queue<UIElement*> gemsQueue;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 0.9f;
    Ease easeType = Ease::InOutQuad;
    float spread = 120.0f;

    // `count` tokens of `type` (1 coins, 2 gems) from the reference point (x, y), such
    // as the centre of the reward's button; z rides along unused on a flat interface.
    // A burst that finds fewer idle tokens than it asks for sends the ones it has.
    void AddCoint(float x, float y, float z, int count, int type);

    void Awake() override;
    void OnDestroy() override;

private:
    void MakeTokens(float amount, const TokenTemplate& make, const char* sprite, std::queue<UIElement*>& queue);
    void Fly(UIElement& token, glm::vec2 from, glm::vec2 to, std::queue<UIElement*>& queue);
};

} // namespace fw
