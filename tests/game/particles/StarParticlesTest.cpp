/*
 * Measures how long the star effects' particles live, how their slots and pictures are reused, and
 * which calls make them move. The slot effects are stepped by frames or by direct animate() calls,
 * and the lifetimes helper watches their slots to work out each star's start scale and age. The
 * spawner runs on an ActivationManager timer instead, so its tests advance seconds rather than
 * single frames. Start scales and lives are random, so they are checked as ranges and, in places,
 * for spread. Pictures come from the set-up, and the test of a missing picture clears AssetLib
 * before it builds its effect.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/gui/fabrics/ElementsCreator.h"
#include "game/gui/game/boosters/fx/BubbleFx12.h"
#include "game/gui/game/boosters/fx/BubbleFx12Add.h"
#include "game/gui/game/boosters/fx/BubbleFx12Body.h"
#include "game/gui/game/boosters/fx/BubbleFx14.h"
#include "game/gui/game/boosters/fx/Bubble_Fx21.h"
#include "game/gui/game/boosters/fx/components/ParticleStarsLittleColumn.h"
#include "game/gui/game/boosters/fx/components/ParticleStarsNoisCircle.h"
#include "game/utils/GameRandom.h"
#include "game/utils/Log.h"
#include "tests/game/particles/ParticleFixture.h"

namespace nestora::test {
namespace {

class StarParticlesTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        allPictures();
    }

    /// Steps a slot effect and returns, per star, its start scale and the steps it lived.
    template <class T, class Step>
    static std::vector<std::pair<double, int>> lifetimes(T& fx, int steps, Step step, double firstGrowth) {
        // Maps a living star to its start scale and the step count before its birth. Stars still
        // alive when the steps run out stay here and are not returned, so callers see complete
        // lives only.
        std::map<const TwinkleTwinkleLittleStar*, std::pair<double, int>> born;
        std::map<int, const TwinkleTwinkleLittleStar*> inSlot;
        std::vector<std::pair<double, int>> ended;
        for (int k = 1; k <= steps; ++k) {
            step();
            for (int slot = StarSlots::FIRST_SLOT; slot <= StarSlots::LAST_SLOT; ++slot) {
                auto star = fx.item(slot);
                auto was = inSlot.count(slot) ? inSlot[slot] : nullptr;
                // A slot that is now empty or holds another star means that the earlier one has
                // ended. Born in step 1 it was stored with 0, so if it is gone in step 36 it lived
                // 36 steps.
                if (was && was != star.get()) {
                    ended.push_back({born[was].first, k - born[was].second});
                    born.erase(was);
                }
                // A newborn has already had its first update when it is seen here. Dividing by
                // firstGrowth recovers the start scale (0.15 / 1.5 = 0.1), and k - 1 counts the
                // birth step as part of its life.
                if (star && star.get() != was) born[star.get()] = {star->scale() / firstGrowth, k - 1};
                inSlot[slot] = star.get();
            }
        }
        return ended;
    }
};

TEST_F(StarParticlesTest, TheSpiralWidensByThreePointTwoPixelsAStepAndItsStarsLiveThirtySixToThirtyNine) {
    auto fx = onStage(std::make_shared<BubbleFx12>());
    EXPECT_EQ(fx->cntr, 100);
    EXPECT_EQ(fx->radius, 20);
    auto ended = lifetimes(
        *fx, 120, [&] { loopFrames(); }, 1.5);
    // 120 steps of 3.2 take the radius from 20 to 404. The angle grows by 90 + 12 = 102 degrees a
    // step and is not wrapped, so it ends at 12240 degrees, 34 full turns.
    EXPECT_NEAR(fx->radius, 20 + 3.2 * 120, 1e-9);
    EXPECT_NEAR(fx->angle, 120 * (M_PI / 2 + M_PI / 15), 1e-9);
    ASSERT_GT(ended.size(), 100u);
    std::set<int> seen;
    // Mostly 36 to 39 steps; a start just above or below 1 / 1.5^n (one growth step more or less)
    // gives 35 or up to 41.
    for (auto [scale, steps] : ended) {
        EXPECT_GE(steps, 35);
        EXPECT_LE(steps, 41);
        seen.insert(steps);
    }
    EXPECT_GE(seen.size(), 3u);
    // Two stars are born a step, so lives of 36 to 39 steps keep about 72 to 78 alive at once.
    EXPECT_GT(fx->liveItems(), 65);
    EXPECT_LT(fx->liveItems(), 80);
    fx->removeFromParent();
    fx.reset();
    expectAllReleased();
}

TEST_F(StarParticlesTest, TheSlotRingRunsFromOneHundredToOneThousandAndOneThenBack) {
    auto fx = onStage(std::make_shared<BubbleFx12>());
    // Jumping to 1000 reaches the wrap in one step, which fills two slots. The ring has 902 slots
    // and takes 451 steps to go round, far longer than a star lives, so a slot is normally free
    // again before its turn comes.
    fx->cntr = 1000;
    fx->animate();
    ASSERT_TRUE(fx->item(1000));
    ASSERT_TRUE(fx->item(1001));
    // A star that starts at 0.1 and has grown once by 1.5 has scale 0.15, while an older one would
    // be well past 0.16.
    EXPECT_LT(fx->item(1001)->scale(), 0.16) << "newborn, updated once";
    EXPECT_EQ(fx->cntr, 100);
    auto old = fx->item(100);
    fx->animate();
    ASSERT_TRUE(fx->item(100));
    EXPECT_NE(fx->item(100), old) << "slot 100 takes the next birth";
    EXPECT_LT(fx->item(100)->scale(), 0.16);
    EXPECT_EQ(fx->cntr, 102);
}

TEST_F(StarParticlesTest, FlyingStarsOfScaleOneHalfLiveFiftyFourStepsAndOfNinetyNineHundredthsSixtyEight) {
    auto fx = onStage(std::make_shared<BubbleFx12Add>());
    loopFrames(5);
    EXPECT_EQ(fx->liveItems(), 0) << "nothing happens until the owner drives it";
    std::set<double> starts;
    std::map<int, int> byStart;  // start scale in hundredths -> steps lived
    auto ended = lifetimes(
        *fx, 600, [&] { fx->animate(); }, 1.5);
    for (auto [scale, steps] : ended) {
        // Dividing the growth back out leaves a tiny rounding error, so the value is rounded to
        // whole hundredths before it serves as a map key.
        int hundredths = static_cast<int>(std::lround(scale * 100));
        EXPECT_NEAR(scale * 100, hundredths, 1e-6) << "start scales are whole hundredths";
        EXPECT_GE(hundredths, 50);
        EXPECT_LE(hundredths, 99);
        EXPECT_GE(steps, 54);
        EXPECT_LE(steps, 68);
        byStart[hundredths] = steps;
    }
    // Both ends of the start range must occur among the 600 steps, or the two exact lifetimes
    // below would not be tested.
    ASSERT_TRUE(byStart.count(50));
    ASSERT_TRUE(byStart.count(99));
    EXPECT_EQ(byStart[50], 54);
    EXPECT_EQ(byStart[99], 68);
    // Undriven, the stars stand still.
    auto star = fx->item(fx->cntr == 100 ? 1001 : fx->cntr - 1);
    ASSERT_TRUE(star);
    double x = star->mc->x();
    loopFrames(3);
    EXPECT_EQ(star->mc->x(), x);
}

TEST_F(StarParticlesTest, DriftingStarsLiveTwentySixToThirtyStepsWhetherDrivenOrSelfAnimated) {
    for (bool self : {false, true}) {
        auto fx = onStage(std::make_shared<BubbleFx14>());
        loopFrames(2);
        EXPECT_EQ(fx->liveItems(), 0);
        if (self) {
            // Called twice on purpose: a double registration would step the stars twice a frame
            // and cut the lives to about half, below the 26 checked here.
            fx->setSelfAnimated(true);
            fx->setSelfAnimated(true);
        }
        auto ended = lifetimes(
            *fx, 90, [&] { self ? loopFrames() : fx->animate(); }, 1.5);
        ASSERT_GT(ended.size(), 100u);
        // 26 to 30 steps, up to 32 for a start just under 0.5 / 1.5^n (one growth step more).
        for (auto [scale, steps] : ended) {
            EXPECT_GE(steps, 26);
            EXPECT_LE(steps, 32);
        }
        EXPECT_NEAR(fx->radius, 20, 0) << "the ring does not widen";
        fx->removeFromParent();
    }
    expectAllReleased();
}

TEST_F(StarParticlesTest,
       TheTimedStarSpawnerGivesItsFirstStarAtThreeHundredMillisecondsAndNoneWhileInactive) {
    auto fx = onStage(std::make_shared<Bubble_Fx21>());
    ASSERT_EQ(ActivationManager::timers().size(), 1u);
    // The two waits lie on either side of the 300 ms tick: nothing at 0.29 s, one star at 0.31 s.
    loopSeconds(0.29);
    EXPECT_TRUE(fx->elements().empty());
    loopSeconds(0.02);
    ASSERT_EQ(fx->elements().size(), 1u);
    const auto& first = *fx->elements()[0].picture;
    EXPECT_EQ(frameOf(first), 5);
    EXPECT_EQ(first.pivotX(), 20);
    EXPECT_LE(std::abs(first.x() - 20), 10);
    // With timers inactive the living star still runs to its end, and its picture goes to the pool
    // while no new star is born.
    ActivationManager::setActivateTimers(false);
    loopSeconds(2);
    EXPECT_TRUE(fx->elements().empty()) << "the first star has ended; no other was born";
    ASSERT_EQ(fx->pool().size(), 1u);
    auto pooled = fx->pool()[0];
    // The value 7 marks the picture, since a newly made one has pivot 20. Finding 7 again after
    // the next birth shows that the pooled picture was reused and its pivot not set again.
    pooled->setPivotX(7);  // a pooled picture keeps its pivot
    ActivationManager::setActivateTimers(true);
    loopSeconds(0.31);
    ASSERT_EQ(fx->elements().size(), 1u);
    EXPECT_EQ(fx->elements()[0].picture, pooled);
    EXPECT_EQ(pooled->pivotX(), 7);
    EXPECT_GE(pooled->scaleX(), 0.1);
    // The limit is a start below 0.2 with room for two growth steps of 1.1: 0.2 x 1.21 = 0.242.
    EXPECT_LT(pooled->scaleX(), 0.2 * 1.1 * 1.1 + 1e-9);
    // About four alive at a time, and the pool stays small.
    loopSeconds(6);
    EXPECT_GE(fx->elements().size(), 3u);
    EXPECT_LE(fx->elements().size(), 5u);
    EXPECT_LE(fx->pool().size(), 2u);
    fx->removeFromParent();
    fx.reset();
    // This test's own pointer would otherwise keep the picture alive and fail the release check.
    pooled.reset();
    expectAllReleased();
}

TEST_F(StarParticlesTest, TheTimedStarSpawnerWithoutItsPictureLogsAtEveryTick) {
    // Has to come after SetUp, which provides the pictures, and before the first tick asks for
    // one.
    AssetLib::reset();
    auto fx = onStage(std::make_shared<Bubble_Fx21>());
    // Ticks fall at 0.3, 0.6 and 0.9 s, so 0.95 s covers three of them and stays clear of the
    // fourth at 1.2 s.
    loopSeconds(0.95);
    auto log = Log::getInstanse().getLog();
    size_t lines = 0;
    for (size_t at = log.find("No element in AssetLib.getGameElement BUBBLE_FX12"); at != std::string::npos;
         at = log.find("No element in AssetLib.getGameElement BUBBLE_FX12", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(fx->numChildren(), 0);
    // A failed birth must not stop the timer.
    EXPECT_TRUE(fx->timer()->running());
}

TEST_F(StarParticlesTest, TheColumnKeepsFiveStarsAndFreezesWhileStopped) {
    auto fx = onStage(std::make_shared<ParticleStarsLittleColumn>());
    std::map<int, int> frames;
    for (int k = 0; k < 200; ++k) {
        loopFrames();
        ASSERT_EQ(fx->numChildren(), 5);
        for (const auto& star : fx->elementsContainer()) {
            EXPECT_GE(star->scaleX(), 0.24);
            EXPECT_EQ(star->pivotX(), 0) << "pivot at the top-left corner";
            // Each star is counted on every frame it is seen, 200 x 5 = 1000 samples, so the
            // comparison below rests on shares and not on single draws.
            ++frames[frameOf(*star)];
        }
    }
    EXPECT_GT(frames[0], frames[3]) << "frame 0 is twice as likely";
    EXPECT_FALSE(frames.count(6));
    // Stopping must freeze the stars in place without removing them, and start() must let the same
    // ones move on.
    fx->stop();
    double y = fx->elementsContainer()[0]->y();
    loopFrames(5);
    EXPECT_EQ(fx->elementsContainer()[0]->y(), y);
    fx->start();
    loopFrames();
    EXPECT_NE(fx->elementsContainer()[0]->y(), y);
    fx->removeFromParent();
    fx.reset();
    expectAllReleased();
}

TEST_F(StarParticlesTest, TheTumblingStarIsGoneAfterFortyThreeToFortyNineSteps) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        GameRandom::setRunSeed(seed);
        auto fx = onStage(std::make_shared<ParticleStarsNoisCircle>());
        ASSERT_EQ(fx->starsObjcontainer().size(), 1u);
        EXPECT_EQ(fx->starsObjcontainer()[0].picture->x(), 20);
        int steps = 0;
        // The cap of 100 turns a star that never ends into a failed check on the 49-step limit
        // instead of an endless loop.
        while (!fx->starsObjcontainer().empty() && steps < 100) {
            loopFrames();
            ++steps;
        }
        EXPECT_GE(steps, 43);
        EXPECT_LE(steps, 49);
        seen.insert(steps);
        EXPECT_EQ(fx->numChildren(), 0);
        EXPECT_EQ(fx->stage(), stage.get()) << "it stays, empty";
        fx->removeFromParent();
    }
    EXPECT_GE(seen.size(), 3u);
    expectAllReleased();
}

TEST_F(StarParticlesTest, TheStillStarShowsTheSixthFrameOfTheMapAtlasClip) {
    // The atlas has to be there before the element is created, and six frames are just enough for
    // the clip to stand on its sixth.
    atlas("MAPCROSS_0", {{"BUBBLE_FX12_BODY", 6}});
    auto body = ElementsCreator::get("BUBBLE_FX12_BODY__3");
    auto still = std::dynamic_pointer_cast<BubbleFx12Body>(body);
    ASSERT_TRUE(still);
    // The "__3" suffix serves the lookup and is not kept in the element's name.
    EXPECT_EQ(still->name, "BUBBLE_FX12_BODY");
    ASSERT_EQ(still->numChildren(), 1);
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(still->getChildAt(0));
    ASSERT_TRUE(clip);
    // Frame indexes count from 0 and texture names from 0001, so index 5 is the sixth frame and
    // index 0 is the texture ending in 0001.
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(
        clip->frameTexture(0),
        AssetLib::getAssetManager().getTextureAtlas("MAPCROSS_0_SD")->getTexture("BUBBLE_FX12_BODY0001"));
}

}  // namespace
}  // namespace nestora::test
