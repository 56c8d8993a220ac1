#include "game/enemy/EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/visual/Visual.h"
#include "game/enemy/EnemyBoomb.h"

#include <vector>

using namespace fw;

namespace {

class BomberFuse : public EnemyWorld {};

// On its way to the blow the bomb blinks red and black, faster and faster; once
// the blast has gone off it takes up its steady black, red, green again.
TEST_F(BomberFuse, TheBombBlinksFasterAsTheAttackNearsItsBlast) {
    player->transform.SetPosition(glm::vec3(0.0f));
    EnemyComponent* bomber = Spawn(4, {0.0f, 0.0f, 0.8f}, 1000.0f);
    auto* bomb = bomber->gameObject()->GetComponent<EnemyBoomb>();
    bomber->AttackPlayer();
    harness.Frame();
    ASSERT_EQ(bomber->animator->CurrentState(), Variable::AnimEnemyAttack);

    std::vector<MaterialRef> fuse;
    float elapsed = 0.0f, length = 0.0f;
    while (bomb->FuseBurning(elapsed, length)) {
        fuse.push_back(bomb->model->material);
        harness.Frame();
    }
    EXPECT_TRUE(bomb->boombEfx->activeSelf()) << "the fuse ends with the blast";
    ASSERT_GE(fuse.size(), 20u);
    auto switches = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) {
            EXPECT_TRUE(fuse[i] == bomb->red || fuse[i] == bomb->black);
            n += fuse[i] != fuse[i - 1];
        }
        return n;
    };
    size_t third = fuse.size() / 3;
    int early = switches(0, third), late = switches(fuse.size() - third, fuse.size());
    EXPECT_GE(early, 1);
    EXPECT_GT(late, 2 * early);

    // Past the blow the steady blink owns the bomb again.
    bool green = false;
    for (int frame = 0; frame < 40 && !green; ++frame) {
        harness.Frame();
        if (!bomb->FuseBurning(elapsed, length))
            green = bomb->model->material == bomb->green;
    }
    EXPECT_TRUE(green);
}

} // namespace
