/*
 * Loads the real game scene and checks that the coin flights and target indicators are connected
 * in it. The other coin tests assemble their own worlds, so a missing seam, camera or template in
 * the scene itself would show up here.
 */
#include "game/stage/GamePlayFixture.h"

#include "game/data/ObjectPool.h"
#include "game/economy/CoinGemMove.h"
#include "game/economy/Text3DFly.h"
#include "game/ui/indicators/TargetIndicator.h"
#include "game/ui/indicators/TargetIndicatorsUI.h"

using namespace fw;

namespace {

using CoinScene = GamePlayTest;

TEST_F(CoinScene, GamePlayFlightsAndIndicatorsAreWired) {
    Play();
    auto& seams = GameSeams::Get();
    // A seam is a callable that tests as false while nothing is installed in it.
    EXPECT_TRUE(seams.flyCoinToPlayer && seams.flyCoinToUpgrade);
    EXPECT_TRUE(seams.addTargetIndicator && seams.removeTargetIndicator);
    ASSERT_NE(TargetIndicatorsUI::ins, nullptr);
    EXPECT_NE(TargetIndicatorsUI::ins->canvas, nullptr);
    EXPECT_EQ(TargetIndicatorsUI::ins->MainCamera, GameManager::ins->mainCamera);
    ObjectPool& pool = *ObjectPool::ins;
    // Asking the pool for an object proves that its template is set and carries the component that
    // drives it.
    EXPECT_NE(pool.GetPooledCoin()->GetComponent<CoinGemMove>(), nullptr);
    EXPECT_NE(pool.GetPooledText3D()->GetComponent<Text3DFly>(), nullptr);
    EXPECT_NE(pool.GetPooledIndicator()->GetComponent<TargetIndicator>(), nullptr);
    EXPECT_NE(pool.GetPooledBombItemIndicator()->GetComponent<TargetIndicator>(), nullptr);
    EXPECT_NE(pool.GetPooledHealthItemIndicator()->GetComponent<TargetIndicator>(), nullptr);
    EXPECT_NE(pool.GetPooledEfxCoinCollide(), nullptr);
}

} // namespace
