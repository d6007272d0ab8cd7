/*
 * Runs short-lived particle effects frame by frame and checks how many particles they hold, where
 * those start, when they end and what is left after removal. A test puts an effect on the
 * fixture's stage, starts it, and moves it with loopFrames, which gives a self-animated effect one
 * step a frame. The bursts and fountains need init and setSelfAnimated first, while the five-star
 * burst runs as soon as it is in its holder. Particles are read through items(), whose slots count
 * from 1. Placement and lifetime are random, so most checks are ranges, and lifetimes are measured
 * under fixed run seeds. Before expectAllReleased, a test takes its effects off the stage and
 * drops its own pointers.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/boosters/fx/BubbleFX6.h"
#include "game/gui/game/boosters/fx/BubbleFX9.h"
#include "game/gui/game/boosters/fx/BubbleFx1.h"
#include "game/gui/game/boosters/fx/BubbleFx4.h"
#include "game/gui/game/boosters/fx/BubbleFx7.h"
#include "game/utils/GameRandom.h"
#include "tests/game/particles/ParticleFixture.h"

namespace nestora::test {
namespace {

class RingBurstParticlesTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        allPictures();
    }
    /// The burst as its owner starts it: on the stage, `init`, at the origin, self-animated.
    template <class T>
    std::shared_ptr<T> burst() {
        // The effect is on the stage before init fills it, and animation is switched on last, so
        // no step can run before the particles exist.
        auto fx = onStage(std::make_shared<T>());
        fx->init();
        fx->setPosition(0, 0);
        fx->setSelfAnimated(true);
        return fx;
    }
    // Like burst, but init takes the ball colour and the position is left as built.
    template <class T>
    std::shared_ptr<T> fountain(const std::string& color) {
        auto fx = onStage(std::make_shared<T>());
        fx->init(color);
        fx->setSelfAnimated(true);
        return fx;
    }
};

TEST_F(RingBurstParticlesTest, EveryBubbleEndsOnItsSixteenthToTwentyThirdStepAndNoneRespawns) {
    for (bool falling : {false, true}) {
        // Start values lie outside the 30 steps run below, so the first end step recorded replaces
        // both.
        int shortest = 1000, longest = 0;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            // The seed has to be set before the burst is built, because init draws the random
            // starts.
            GameRandom::setRunSeed(seed);
            std::shared_ptr<BubbleFX6> fx = falling ? burst<BubbleFX9>() : burst<BubbleFX6>();
            ASSERT_EQ(fx->liveItems(), 14);
            ASSERT_EQ(fx->numChildren(), 14);
            std::map<int, int> endStep;
            // Thirty steps outlast the allowed 23. A bubble ending on steps 24 to 30 breaks the
            // limit on longest, and one that lives beyond that leaves endStep short of 14 entries.
            for (int step = 1; step <= 30; ++step) {
                loopFrames();
                // The count test keeps the first step at which a slot is found empty; without it
                // each later step would overwrite the entry and every slot would read 30.
                for (int slot = 1; slot <= 14; ++slot)
                    if (!fx->items()[static_cast<size_t>(slot)] && !endStep.count(slot)) endStep[slot] = step;
            }
            ASSERT_EQ(endStep.size(), 14u) << "seed " << seed;
            for (auto [slot, step] : endStep) {
                shortest = std::min(shortest, step);
                longest = std::max(longest, step);
            }
            // This is also the respawn check: a bubble born again at step 16 or later would live
            // at least 16 more steps, to step 32, and so still be a child here.
            EXPECT_EQ(fx->numChildren(), 0);
            EXPECT_EQ(fx->stage(), stage.get()) << "an empty burst waits for its layout to remove it";
            fx->removeFromParent();
        }
        // The extremes are taken over 40 seeds of 14 bubbles, 560 lives for each class. The outer
        // limits fix the range 16 to 23, and the inner ones (18 and 21) fail if the lives bunch
        // together in the middle.
        EXPECT_GE(shortest, 16) << (falling ? "BubbleFX9" : "BubbleFX6");
        EXPECT_LE(longest, 23) << (falling ? "BubbleFX9" : "BubbleFX6");
        EXPECT_LE(shortest, 18) << "the range is used, not one value";
        EXPECT_GE(longest, 21);
    }
    expectAllReleased();
}

TEST_F(RingBurstParticlesTest, BubblesOfTheSpringRiseAndThoseOfTheSpoonFall) {
    struct Case {
        bool falling;
        int dist, dist2;
        double meanSpeedAfterTenSteps;  // pixels per step, y down
    };
    // Since y points down, a negative mean speed is a rise. The placement bound on each axis is
    // the sum of both distances: 0 + 35 = 35 for the rising burst, 10 + 20 = 30 for the falling
    // one.
    for (const auto& c : std::vector<Case>{{false, 0, 35, -4}, {true, 10, 20, +2}}) {
        std::shared_ptr<BubbleFX6> fx = c.falling ? burst<BubbleFX9>() : burst<BubbleFX6>();
        EXPECT_EQ(fx->dist, c.dist);
        EXPECT_EQ(fx->dist2, c.dist2);
        for (int slot = 1; slot <= 14; ++slot) {
            const auto& mc = *fx->items()[static_cast<size_t>(slot)]->mc;
            EXPECT_LE(std::abs(mc.x()), c.dist + c.dist2);
            EXPECT_LE(std::abs(mc.y()), c.dist + c.dist2);
            EXPECT_GE(mc.scaleX(), 0.20);
            EXPECT_LT(mc.scaleX(), 0.40);
            EXPECT_EQ(mc.pivotX(), 20);
        }
        // Ten steps stay below the earliest end at step 16, so all 14 bubbles are still there and
        // dividing the sum by 14 gives a true mean.
        loopFrames(10);
        double sum = 0;
        for (const auto& item : fx->items())
            if (item) sum += item->yspeed;
        // The tolerance keeps the two directions apart: the rising mean must lie between -5.2 and
        // -2.8, the falling one between 0.8 and 3.2.
        EXPECT_NEAR(sum / 14, c.meanSpeedAfterTenSteps, 1.2);
        fx->removeFromParent();
    }
}

TEST_F(RingBurstParticlesTest, ASecondInitChangesNothingAndSelfAnimationRegistersOnce) {
    auto fx = burst<BubbleFX6>();
    std::vector<std::pair<double, double>> places;
    for (int slot = 1; slot <= 14; ++slot) {
        const auto& mc = *fx->items()[static_cast<size_t>(slot)]->mc;
        places.push_back({mc.x(), mc.y()});
    }
    auto first = fx->items()[1];
    fx->init();
    // A second registration would show below as two steps in one frame.
    fx->setSelfAnimated(true);
    EXPECT_EQ(fx->items()[1], first);
    EXPECT_EQ(fx->numChildren(), 14);
    for (int slot = 1; slot <= 14; ++slot) {
        const auto& mc = *fx->items()[static_cast<size_t>(slot)]->mc;
        EXPECT_EQ(mc.x(), places[static_cast<size_t>(slot - 1)].first);
    }
    // One step per frame, not two: the x speed of the first step is 2 cos rad.
    loopFrames();
    // places counts from 0 and the slots from 1, so places[0] is where slot 1 started.
    EXPECT_NEAR(first->mc->x(), places[0].first + 2 * std::cos(first->rad), 1e-9);
    fx->setSelfAnimated(false);
    double stoppedAt = first->mc->x();
    loopFrames(3);
    EXPECT_EQ(first->mc->x(), stoppedAt);
    // Switching on again must resume the same bubbles, so the one that stood still moves on from
    // stoppedAt.
    fx->setSelfAnimated(true);
    loopFrames();
    EXPECT_NE(first->mc->x(), stoppedAt);
}

TEST_F(RingBurstParticlesTest, ABallFountainKeepsNineteenBallsOfItsColourForEver) {
    struct Case {
        std::string color;
        int frame;
        bool falls;
    };
    // The colour name is matched without regard to case, and purple gives frame 0, the same as
    // red. The falls flag picks the class, so both fountains go through the same checks.
    for (const auto& c : std::vector<Case>{{"RED", 0, false},
                                           {"red", 0, false},
                                           {"Blue", 3, false},
                                           {"PINK", 4, true},
                                           {"yellow", 1, true},
                                           {"purple", 0, false}}) {
        SCOPED_TRACE(c.color);
        std::shared_ptr<BubbleFx1> fx = c.falls ? fountain<BubbleFx7>(c.color) : fountain<BubbleFx1>(c.color);
        EXPECT_EQ(fx->bubbleColorFrame, c.frame);
        int respawns = 0;
        // Twenty entries let slots 1 to 19 index directly. Starting at 1, full opacity, keeps a
        // ball's first reading from counting as a respawn.
        std::vector<double> alphas(20, 1);
        for (int step = 0; step < 120; ++step) {
            loopFrames();
            ASSERT_EQ(fx->numChildren(), 19);
            for (int slot = 1; slot <= 19; ++slot) {
                const auto& ball = *fx->items()[static_cast<size_t>(slot)];
                ASSERT_TRUE(ball.mc);
                EXPECT_EQ(frameOf(*ball.mc), c.frame);
                EXPECT_GT(ball.mc->alpha(), 0) << "a faded ball respawns in the same step";
                // A ball fades while it lives, so an alpha higher than at the previous step means
                // that the slot holds a new ball.
                if (ball.mc->alpha() > alphas[static_cast<size_t>(slot)]) ++respawns;
                alphas[static_cast<size_t>(slot)] = ball.mc->alpha();
            }
        }
        // Integer arithmetic on 19 balls x 120 steps = 2280 ball steps: 2280 / 34 - 10 = 57 and
        // 2280 / 13 + 19 = 194, so the count must lie strictly between 57 and 194.
        EXPECT_GT(respawns, 19 * 120 / 34 - 10);
        EXPECT_LT(respawns, 19 * 120 / 13 + 19);
        fx->removeFromParent();
    }
    expectAllReleased();
}

TEST_F(RingBurstParticlesTest, TheFallingFountainSpawnsAboveTheOriginWithoutTurning) {
    auto fx = fountain<BubbleFx7>("GREEN");
    EXPECT_EQ(fx->dist, 10);
    for (int slot = 1; slot <= 19; ++slot) {
        const auto& mc = *fx->items()[static_cast<size_t>(slot)]->mc;
        // No frame has run yet, so these are the spawn places: up to 30 pixels from (0, -20) on
        // either axis, which puts a corner 30 x 1.414 = 42.4 away. With y down, a ball may still
        // start almost 10 pixels below the origin.
        EXPECT_LE(std::hypot(mc.x(), mc.y() + 20), 30 * std::sqrt(2.0) + 1e-9);
        EXPECT_LT(mc.y(), 30 - 20 + 1e-9);
    }
    loopFrames(5);
    for (int slot = 1; slot <= 19; ++slot)
        EXPECT_EQ(fx->items()[static_cast<size_t>(slot)]->mc->rotation(), 0);
}

TEST_F(RingBurstParticlesTest, AFiveStarBurstIsOverAfterFortyEightFramesAndRemovesItself) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        GameRandom::setRunSeed(seed);
        auto holder = onStage(std::make_shared<vexel::DisplayGroup>());
        auto fx = std::make_shared<BubbleFx4>();
        holder->addChild(fx);
        ASSERT_EQ(fx->stars().size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const auto& star = *fx->stars()[i].picture;
            // Star i is expected 45 degrees further round and 2 pixels further out than the one
            // before, give or take 10 pixels on each axis. Star 2, for example, has angle 90 and
            // radius 24, so it lies near (0, 24).
            double a = M_PI / 4 * static_cast<double>(i);
            double r = 20 + 2 * static_cast<double>(i);
            EXPECT_LE(std::abs(star.x() - r * std::cos(a)), 10);
            EXPECT_LE(std::abs(star.y() - r * std::sin(a)), 10);
            EXPECT_GE(frameOf(star), 0);
            EXPECT_LE(frameOf(star), 3);
        }
        loopFrames();
        for (const auto& star : fx->stars()) EXPECT_DOUBLE_EQ(star.picture->scaleX(), 1.5);
        // With the single frame above this makes 47, so the next loopFrames() is frame 48.
        loopFrames(46);
        EXPECT_EQ(fx->parent(), holder.get()) << "still there after 47 frames";
        EXPECT_LT(fx->summFinish(), 5u);
        loopFrames();
        EXPECT_EQ(fx->parent(), nullptr) << "gone on frame 48, seed " << seed;
        EXPECT_EQ(holder->numChildren(), 0);
        holder->removeFromParent();
    }
    // Removed early, it stops at once.
    auto fx = onStage(std::make_shared<BubbleFx4>());
    // Three frames are far from the natural end at 48, so it is the removal that destroys the
    // effect here.
    loopFrames(3);
    fx->removeFromParent();
    EXPECT_TRUE(fx->isDestroyed());
    fx.reset();
    // Frames after the last pointer is gone would expose a step still registered for the destroyed
    // effect.
    loopFrames(3);
    expectAllReleased();
}

TEST_F(RingBurstParticlesTest, RemovingTheHolderDestroysTheEffectAndLaterStepsDoNothing) {
    auto holder = onStage(std::make_shared<vexel::DisplayGroup>());
    auto six = std::make_shared<BubbleFX6>();
    auto one = std::make_shared<BubbleFx1>();
    holder->addChild(six);
    holder->addChild(one);
    six->init();
    one->init("BLUE");
    six->setSelfAnimated(true);
    one->setSelfAnimated(true);
    loopFrames(3);
    // Only the holder is removed; both effects must be destroyed through it, without a call of
    // their own.
    holder->removeFromParent();
    EXPECT_TRUE(six->isDestroyed());
    EXPECT_TRUE(one->isDestroyed());
    EXPECT_TRUE(six->items().empty());
    EXPECT_EQ(six->parent(), nullptr);
    // Direct calls stand in for an owner that still holds the effect: on a destroyed one they must
    // neither crash nor create new particles.
    six->animate();
    one->animate();
    six->draw();
    EXPECT_EQ(six->numChildren(), 0);
    holder.reset();
    six.reset();
    one.reset();
    expectAllReleased();
}

TEST_F(RingBurstParticlesTest, TheFactoryBuildsTheBurstsStillAndEmpty) {
    // One name carries a "__2" suffix, which the factory must accept as well as the plain name.
    for (const std::string name : {"BUBBLE_FX6", "BUBBLE_FX9__2", "BUBBLE_FX1", "BUBBLE_FX7"}) {
        auto made = GameElementCreater::get(name);
        ASSERT_TRUE(made) << name;
        auto group = std::dynamic_pointer_cast<vexel::DisplayGroup>(made);
        EXPECT_EQ(group->numChildren(), 0) << name << ": the owner's init places the particles";
    }
    // BubbleFX9 and BubbleFx7 convert to BubbleFX6 and BubbleFx1, so the cast to the derived class
    // is what tells them from their bases.
    EXPECT_TRUE(std::dynamic_pointer_cast<BubbleFX9>(GameElementCreater::get("BUBBLE_FX9")));
    EXPECT_TRUE(std::dynamic_pointer_cast<BubbleFx7>(GameElementCreater::get("BUBBLE_FX7")));
}

}  // namespace
}  // namespace nestora::test
