/*
 * Turns two kinds of request, made through the game seams, into flights of coin tokens. Awake puts
 * the two static functions into the seams and OnDestroy takes them out; in between, a call takes a
 * coin from the pool or from its caller, clears the old arrival effects with SetInit and starts
 * one of the two CoinGemMove flights, which hides the coin when it ends.
 */
#include "game/economy/CoinFlights.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/GameSeams.h"
#include "game/data/ObjectPool.h"
#include "game/economy/CoinGemMove.h"

namespace fw {
namespace {

CoinGemMove* TokenOf(GameObject* coin) {
    auto* token = coin->GetComponent<CoinGemMove>();
    if (!token) {
        // A coin that cannot fly would stay shown and never go back to its pool.
        Log::Error("CoinFlights: the coin template has no CoinGemMove");
        coin->SetActive(false);
    }
    return token;
}

} // namespace

void CoinFlights::Awake() {
    ins = this;
    auto& seams = GameSeams::Get();
    seams.flyCoinToPlayer = &CoinFlights::FlyToPlayer;
    seams.flyCoinToUpgrade = &CoinFlights::FlyToUpgrade;
}

void CoinFlights::OnDestroy() {
    // The next scene's flights may already have taken the seams.
    if (ins != this) return;
    ins = nullptr;
    auto& seams = GameSeams::Get();
    seams.flyCoinToPlayer = nullptr;
    seams.flyCoinToUpgrade = nullptr;
}

void CoinFlights::FlyToPlayer(const glm::vec3& from) {
    // Without a pool, or a coin from it, the call shows nothing; no money depends on the flight.
    if (!ObjectPool::ins) return;
    GameObject* coin = ObjectPool::ins->GetPooledCoin();
    if (!coin) return;
    coin->transform.SetPosition(from);
    coin->SetActive(true);
    if (CoinGemMove* token = TokenOf(coin)) {
        token->SetInit();
        token->MoveLast();
    }
}

void CoinFlights::FlyToUpgrade(GameObject* coin, const glm::vec3& target) {
    if (!coin) return;
    if (CoinGemMove* token = TokenOf(coin)) {
        token->SetInit();
        token->MoveToUpgrade(target.x, target.y, target.z);
    }
}

} // namespace fw
