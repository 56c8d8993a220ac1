/*
 * Places targets outside the view one at a time and measures the arrow drawn for each from the
 * rectangles of its pieces. A target gets its indicator through the enemy list,
 * UpdateTargetIndicator lays it out, and the checks read the result before SetOff puts it away for
 * the next target. A second test compares the colours chosen by indicator name, white being the
 * answer for an unknown one.
 */
#include "game/ui/indicators/IndicatorFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

using namespace fw;

namespace {

using IndicatorArrow = IndicatorWorld;

glm::vec2 Centre(const UIElement* e) {
    return e->Place().reference().center();
}

// Wherever the target is, the drawn chevron points from the screen's middle towards
// it: its tip leads, both wings trail on either side, and none of it (nor the distance
// written by it) leaves the screen.
TEST_F(IndicatorArrow, TheChevronPointsTowardsTheTargetAndStaysOnScreen) {
    const glm::vec3 places[] = {
        {100.0f, 0.0f, 10.0f},   {-100.0f, 0.0f, 10.0f},   {0.0f, 100.0f, 10.0f}, {0.0f, -100.0f, 10.0f},
        {100.0f, 100.0f, 10.0f}, {-60.0f, -100.0f, 10.0f}, {5.0f, 0.0f, -10.0f},  {0.0f, 0.0f, -10.0f},
    };
    const UIRect screen{glm::vec2(0.0f), kReferenceSize};
    for (glm::vec3 at : places) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z));
        TargetIndicator* i = enemies->AddTargetIndicator(Target(at), false);
        ASSERT_NE(i, nullptr);
        i->UpdateTargetIndicator();
        ASSERT_TRUE(ArrowShown(i));
        // The direction comes from the indicator's place on the edge, so every target here must
        // lie off screen: one straight ahead would sit at the centre and leave a zero vector to
        // normalize.
        glm::vec2 way = glm::normalize(i->position() - screen.center());
        glm::vec2 middle = Centre(i->OffScreenTargetIndicator);
        float tip = glm::dot(Centre(i->arrowPieces[0]) - middle, way);
        // A cosine above 0.99 allows about 8 degrees of error.
        EXPECT_GT(glm::dot(glm::normalize(Centre(i->arrowPieces[0]) - middle), way), 0.99f);
        // A quarter turn of the direction. The sign of a projection on it tells the side, so wings
        // on opposite sides give a negative product.
        glm::vec2 across{way.y, -way.x};
        for (int row = 1; row <= 2; ++row) {
            // Piece 0 is the tip and the wings follow in pairs: row 1 is pieces 1 and 2, row 2 is
            // pieces 3 and 4.
            glm::vec2 left = Centre(i->arrowPieces[static_cast<size_t>(2 * row - 1)]) - middle;
            glm::vec2 right = Centre(i->arrowPieces[static_cast<size_t>(2 * row)]) - middle;
            EXPECT_LT(glm::dot(left, way), tip);
            EXPECT_LT(glm::dot(right, way), tip);
            EXPECT_LT(glm::dot(left, across) * glm::dot(right, across), 0.0f) << "one wing on each side";
        }
        UIRect distance = i->textDistance->Place().reference();
        EXPECT_TRUE(screen.Contains(distance.min) && screen.Contains(distance.max())) << "the distance reads whole";
        for (const Image* piece : i->arrowPieces) {
            UIRect r = piece->Place().reference();
            EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max())) << piece->name;
            EXPECT_GT(piece->color().a, 0.0f);
        }
        i->SetOff();
    }
}

TEST_F(IndicatorArrow, ArrowsTakeTheColourOfWhatTheyPointTo) {
    EXPECT_EQ(TargetIndicator::ColorFor("indicatorEnemy"), glm::vec4(1.0f, 0.22f, 0.18f, 1.0f));
    EXPECT_NE(TargetIndicator::ColorFor("indicatorBomb"), TargetIndicator::ColorFor("indicatorEnemy"));
    EXPECT_NE(TargetIndicator::ColorFor("indicatorHealth"), TargetIndicator::ColorFor("indicatorBomb"));
    EXPECT_EQ(TargetIndicator::ColorFor("anything"), glm::vec4(1.0f));
}

} // namespace
