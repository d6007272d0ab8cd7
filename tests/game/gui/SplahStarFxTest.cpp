/*
 * Follows the star splash frame by frame: how it is built, how its stars twinkle and its rays
 * turn, and how it halts, goes on and ends. Its motion is made of tweens in the shared animator,
 * so the tests advance frames and then read scales, places and rotations. Star places and scales
 * are held to ranges, not exact values. Leaving the stage destroys the splash for good, which the
 * last tests prove by counting the animator's tweens and the living display nodes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/gui/dialogs/elements/SplahStarFx.h"
#include "game/utils/XPMath.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

class SplahStarFxTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        pictures["LIL_SPLASH_STAR"] = "gui";
        pictures["SHADOW_YELLOW_1"] = "gui";
    }
    std::shared_ptr<SplahStarFx> splash(const std::string& kind = "Booster") {
        auto s = std::make_shared<SplahStarFx>(kind);
        // Stars and rays are placed in the splash's own coordinates, so this position does not
        // enter the ranges checked below.
        s->setPosition(300, 400);
        return onStage(s);
    }
};

TEST_F(SplahStarFxTest, BuildsStarsThenRaysOverThem) {
    struct Case {
        std::string kind;
        size_t stars;
    };
    // A nestling's splash has no stars, so its six rays start at child index 0; for the other
    // kinds they start at 20, above the stars.
    for (const auto& c : std::vector<Case>{{"Booster", 20}, {"egg", 20}, {"nestling", 0}}) {
        SCOPED_TRACE(c.kind);
        auto s = splash(c.kind);
        ASSERT_EQ(s->stars().size(), c.stars);
        ASSERT_EQ(s->rays().size(), 6u);
        ASSERT_EQ(s->numChildren(), static_cast<int>(c.stars + 6));
        for (size_t i = 0; i < c.stars; ++i) {
            const auto& star = s->stars()[i];
            EXPECT_EQ(s->getChildAt(static_cast<int>(i)), star);
            EXPECT_DOUBLE_EQ(star->scaleX(), 0.1);
            EXPECT_GE(star->x(), -95);
            // The range is half open: -95 may occur, 95 may not.
            EXPECT_LT(star->x(), 95);
            EXPECT_GE(star->y(), -95);
            EXPECT_LT(star->y(), 95);
            EXPECT_EQ(star->pivotX(), 20);  // the 40 x 20 picture's centre
            EXPECT_EQ(star->pivotY(), 10);
        }
        for (int k = 0; k < 6; ++k) {
            const auto& ray = s->rays()[static_cast<size_t>(k)];
            EXPECT_EQ(s->getChildAt(static_cast<int>(c.stars) + k), ray);
            EXPECT_EQ(ray->name(), "sy_" + std::to_string(k));
            // The rays stand 55 degrees apart, the last at 275, so the gap back to the first is 85
            // degrees and not an even sixth.
            EXPECT_DOUBLE_EQ(ray->rotation(), XPMath::toRad(55.0 * k));
            EXPECT_DOUBLE_EQ(ray->scaleY(), 1.5);
        }
        s->removeFromParent();
    }
}

TEST_F(SplahStarFxTest, StarsGrowShrinkAndJumpOnlyWhileInvisible) {
    auto s = splash();
    struct Seen {
        double x, y, scale;
        bool grew = false;
        int jumps = 0;
    };
    std::vector<Seen> seen;
    // Records the state before the first frame, so a jump in that very frame is noticed too.
    for (auto& star : s->stars()) seen.push_back({star->x(), star->y(), star->scaleX()});
    for (int f = 0; f < 30 * 20; ++f) {  // 20 seconds
        frame();
        for (size_t i = 0; i < seen.size(); ++i) {
            const auto& star = s->stars()[i];
            EXPECT_GE(star->scaleX(), 0);
            EXPECT_LE(star->scaleX(), 1 + 1e-9);
            EXPECT_DOUBLE_EQ(star->scaleX(), star->scaleY());
            if (star->scaleX() > 0.99) seen[i].grew = true;
            // Exact comparison is right here: a place is set in one go and not tweened, so any
            // difference is a jump.
            if (star->x() != seen[i].x || star->y() != seen[i].y) {
                // A star moves only as it shrinks to nothing, and shows up at its new place at 0.
                EXPECT_LT(star->scaleX(), 1e-9) << "star " << i << " jumped while visible";
                EXPECT_LE(star->scaleX(), seen[i].scale);
                EXPECT_GE(star->x(), -95);
                EXPECT_LT(star->x(), 95);
                ++seen[i].jumps;
            }
            // Written last, because the checks above need the values of the frame before. The two
            // tallies are carried over.
            seen[i] = {star->x(), star->y(), star->scaleX(), seen[i].grew, seen[i].jumps};
        }
    }
    int grown = 0, jumped = 0;
    for (const auto& v : seen) {
        grown += v.grew;
        jumped += v.jumps > 0;
    }
    // Over 20 s every star twinkles several times; each grows now and then.
    EXPECT_EQ(jumped, 20);
    EXPECT_EQ(grown, 20);
}

TEST_F(SplahStarFxTest, RaysTurnThreeDegreesAPulseAndBreatheWithinTheirRange) {
    auto s = splash();
    std::vector<double> start, last;
    for (auto& ray : s->rays()) start.push_back(ray->rotation());
    last = start;
    const double step = XPMath::toRad(3);
    // 60 frames at 30 a second are 2 s, and 2 / 0.45 is about 4.44 pulses.
    for (int f = 0; f < 60; ++f) {  // 2 s: a little over four pulses of 0.45 s
        frame();
        for (size_t k = 0; k < 6; ++k) {
            const auto& ray = s->rays()[k];
            EXPECT_GE(ray->rotation(), last[k]);  // always the same way
            last[k] = ray->rotation();
            // A pulse of 0.45 s lasts 13.5 frames. Frames 0 to 12 end at 0.433 s, still inside the
            // first one; frame 13 ends at 0.467 s, when the scales are within 1 and 1.4.
            if (f < 13) continue;  // the first pulse still shrinks from 1.5
            EXPECT_GE(ray->scaleX(), 1);
            EXPECT_LE(ray->scaleX(), 1.4);
            EXPECT_GE(ray->scaleY(), 1);
            EXPECT_LE(ray->scaleY(), 1.4);
        }
    }
    for (size_t k = 0; k < 6; ++k) {
        // Four finished pulses give at least 12 degrees. The fifth is not yet half done, so 13.5
        // is the upper limit.
        EXPECT_GE(last[k] - start[k], 4 * step - 1e-9);
        EXPECT_LE(last[k] - start[k], 4.5 * step);
    }
}

TEST_F(SplahStarFxTest, StopHaltsEverythingAndStartGoesOnFromThere) {
    auto s = splash();
    // Seven frames are 0.23 s, about the middle of a pulse, so the halt catches the tweens on
    // their way.
    frame(7);
    s->stop();
    auto snapshot = [&] {
        std::vector<std::array<double, 4>> v;
        // Stars first, then rays: with 20 stars, entry 20 is the first ray, and its value 3 is the
        // rotation compared at the end.
        for (auto* list : {&s->stars(), &s->rays()})
            for (auto& n : *list) v.push_back({n->x(), n->scaleX(), n->scaleY(), n->rotation()});
        return v;
    };
    auto halted = snapshot();
    frame(30);
    EXPECT_EQ(snapshot(), halted);
    s->start();
    EXPECT_EQ(snapshot(), halted);  // nothing jumps
    frame(15);
    EXPECT_NE(snapshot(), halted);
    const auto& ray = s->rays()[0];
    EXPECT_GT(ray->rotation(), halted[20][3]);
}

TEST_F(SplahStarFxTest, TakenOffTheStageItLeavesNothingRunning) {
    // Taken before the splash exists; the inner block drops the test's own pointer, so the count
    // afterwards shows any node still held by something else.
    const int64_t before = vexel::DisplayNode::liveCount();
    {
        auto s = splash();
        frame(9);
        // Makes sure tweens were running, or the zero below would prove nothing.
        ASSERT_GT(vexel::Animator::shared().size(), 0);
        s->removeFromParent();
        EXPECT_TRUE(s->isDestroyed());
        EXPECT_EQ(s->numChildren(), 0);
        EXPECT_EQ(vexel::Animator::shared().size(), 0);
        s->start();  // destroyed for good
        frame(30);
        EXPECT_EQ(vexel::Animator::shared().size(), 0);
    }
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
}

TEST_F(SplahStarFxTest, RemovedInTheFrameAChainCompletesStartsNoFurtherTween) {
    auto s = splash();
    // A tween made after the splash's first pulses ends in the same advance, after them, and
    // takes the splash off the stage there.
    auto other = onStage(std::make_shared<vexel::DisplayGroup>());
    // The callback holds the splash, so it is still alive when it is removed in the middle of the
    // advance.
    vexel::Animator::shared().tween(other, SplahStarFx::RAY_PULSE_MS)->animate("x", 1).onComplete([s] {
        s->removeFromParent();
    });
    // 20 frames are 0.67 s, past the pulse of 0.45 s. A chain that went on after the removal would
    // have left its next tween in the animator.
    frame(20);
    EXPECT_TRUE(s->isDestroyed());
    EXPECT_EQ(vexel::Animator::shared().size(), 0);
}

}  // namespace
}  // namespace nestora::test
