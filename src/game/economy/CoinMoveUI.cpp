/*
 * Keeps two queues of idle interface tokens, one for coins and one for gems, and flies them from a
 * reference point to the HUD counters. Awake makes the tokens once, hidden, and notes where the
 * counters are. AddCoint takes tokens off the front of a queue, and Fly puts each back when its
 * tween ends, so the number of tokens made limits how many can fly at once.
 */
#include "game/economy/CoinMoveUI.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameSeams.h"
#include "game/data/Variable.h"

namespace fw {
namespace {

constexpr glm::vec2 kTokenSize{70.0f, 70.0f};
constexpr int kCoins = 1;
constexpr int kGems = 2;

// The anchored position that puts a token's pivot, pinned to its parent's top left
// corner, on a reference point; parents may be moved and scaled.
glm::vec2 AnchoredAt(const UIElement& parent, glm::vec2 reference) {
    UIElement::Placement p = parent.Place();
    // Undoes the parent's offset and scale, then measures from its corner: on one axis, reference
    // 300 with offset 100, factor 2 and local minimum 10 gives (300 - 100) / 2 - 10 = 90.
    return (reference - p.toReference.offset) / p.toReference.factor - p.local.min;
}

glm::vec2 CentreOf(const Ref<UIElement>& element) {
    UIElement* e = element.Get();
    return e ? e->rect().center() : glm::vec2(0.0f);
}

} // namespace

void CoinMoveUI::Awake() {
    ins = this;
    if (!tokenParent)
        if (auto* canvas = gameObject()->GetComponent<Canvas>()) tokenParent.Reset(&canvas->root());
    if (!targetCoin || !targetGem) Log::Warn("CoinMoveUI: a HUD counter is not set; its tokens fly to the corner");
    // Read once here; AddCoint uses these stored points and does not follow a counter that moves
    // later.
    targetCoinPosition = CentreOf(targetCoin);
    targetGemPosition = CentreOf(targetGem);
    MakeTokens(maxCoint, coinTemplate, "coin", conitsQueue);
    MakeTokens(maxGem, gemTemplate, "gem", gemsQueue);
}

void CoinMoveUI::OnDestroy() {
    if (ins == this) ins = nullptr;
}

void CoinMoveUI::MakeTokens(float amount, const TokenTemplate& make, const char* sprite,
                            std::queue<UIElement*>& queue) {
    UIElement* parent = tokenParent.Get();
    if (!parent) return;
    // The cast drops any fraction, so an amount of 2.9 makes two tokens.
    for (int i = 0; i < static_cast<int>(amount); ++i) {
        UIElement* token = nullptr;
        if (make) {
            token = make(*parent);
        } else {
            auto* image = parent->AddChild<Image>(sprite);
            image->sprite = sprite;
            image->raycastTarget = false;
            token = image;
        }
        if (!token) continue;
        // AnchoredAt counts from this corner, so tokens from a template are pinned here too,
        // though they keep their own size.
        token->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        if (!make) token->sizeDelta = kTokenSize;
        token->SetActive(false);
        queue.push(token);
    }
}

void CoinMoveUI::AddCoint(float x, float y, float /*z*/, int count, int type) {
    std::queue<UIElement*>* queue = type == kCoins ? &conitsQueue : type == kGems ? &gemsQueue : nullptr;
    if (!queue) return;
    glm::vec2 to = type == kCoins ? targetCoinPosition : targetGemPosition;
    for (int i = 0; i < count && !queue->empty(); ++i) {
        UIElement* token = queue->front();
        queue->pop();
        // A token destroyed while idle has already left the queue and is not put back.
        if (token->IsDestroyed()) continue;
        token->SetActive(true);
        Fly(*token, {x + Random::Range(-spread, spread), y}, to, *queue);
    }
}

void CoinMoveUI::Fly(UIElement& token, glm::vec2 from, glm::vec2 to, std::queue<UIElement*>& queue) {
    UIElement* parent = token.parent();
    if (!parent) return;
    token.anchoredPosition = AnchoredAt(*parent, from);
    glm::vec3 end(AnchoredAt(*parent, to), 0.0f);
    // The getter and setter hold a bare reference to the token, so the tween needs this check to
    // learn that the token is gone.
    TweenTarget target(&token, [ref = Ref<UIElement>(&token)] { return ref && !ref->IsDestroyed(); });
    Tweens::Vector(
        target, [&token] { return glm::vec3(token.anchoredPosition, 0.0f); },
        [&token](glm::vec3 v) { token.anchoredPosition = glm::vec2(v); }, end,
        Random::Range(minAnimDuration, maxAnimDuration))
        .SetEase(easeType)
        .OnComplete([self = Ref<CoinMoveUI>(this), &token, &queue] {
            token.SetActive(false);
            // The queue is a member of this component, so it may be touched only while the
            // component lives; the token is hidden either way.
            if (!self) return;
            queue.push(&token);
            if (PlayerPrefs::GetInt(Variable::IsSound, 1) == 1)
                if (auto& sound = GameSeams::Get().playSound) sound("coinAddSound");
        });
}

} // namespace fw
