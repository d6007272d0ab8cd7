/*
 * Steps particle effects by hand and checks their sizes, angles, fading and clean-up. Where a step
 * count matters the tests call animate() directly; where time matters they run the frame loop with
 * loopFrames(), at 30 frames a second. Tests that put an effect on the stage end in a fixed order:
 * take it off, drop the local pointers, then expect no node, tween or timer left, since a pointer
 * still held would keep its nodes in the count.
 */
#include <gtest/gtest.h>

#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/boosters/fx/BoosterTimeIcon.h"
#include "game/gui/game/boosters/fx/BubbleFx11.h"
#include "game/gui/game/boosters/fx/BubbleFx11Static.h"
#include "game/gui/game/boosters/fx/Bubble_Fx2.h"
#include "game/gui/game/boosters/fx/HalfMoon.h"
#include "game/gui/game/boosters/fx/components/ParticleLineLittleCircle.h"
#include "game/utils/XPMath.h"
#include "tests/game/particles/ParticleFixture.h"
#include "vexel/animation/Animator.h"

namespace nestora::test {
namespace {

class HalfMoonAndSplashParticlesTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        // Must follow the base SetUp, which resets the asset store and would throw the pictures
        // away.
        allPictures();
    }
};

TEST_F(HalfMoonAndSplashParticlesTest, AMoonShowsPictureIndexModFivePlusOneAndItsFrameIndexModFive) {
    // Index 7 gives 7 mod 5 = 2, so picture 0003 and frame 2; index 10 gives 0, so picture 0001
    // and frame 0. In firstRegion the first four digits after BODY are the picture and the last
    // four the clip's first frame.
    struct Case {
        int index;
        std::string firstRegion;
        int frame;
    };
    // Crescents as clips of five frames each.
    AssetLib::reset();
    // Five frames a clip make the frame index visible; with the single-frame pictures from SetUp
    // it could not differ from 0.
    atlas("INGAME_4", {{"BUBBLE_FX11_BODY0001", 5},
                       {"BUBBLE_FX11_BODY0002", 5},
                       {"BUBBLE_FX11_BODY0003", 5},
                       {"BUBBLE_FX11_BODY0004", 5},
                       {"BUBBLE_FX11_BODY0005", 5}});
    auto* clips = AssetLib::getAssetManager().getTextureAtlas("INGAME_4_SD").get();
    for (const auto& c : std::vector<Case>{{7, "BUBBLE_FX11_BODY00030001", 2},
                                           {2, "BUBBLE_FX11_BODY00030001", 2},
                                           {4, "BUBBLE_FX11_BODY00050001", 4},
                                           {10, "BUBBLE_FX11_BODY00010001", 0}}) {
        SCOPED_TRACE(c.index);
        // Scale 2 makes the 40 x 20 region 80 x 40, and half of that is the offset of -40, -20
        // expected below.
        HalfMoon moon(c.index, 2, 30, 0.5);
        auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(moon.img());
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frameTexture(0), clips->getTexture(c.firstRegion));
        EXPECT_EQ(clip->currentFrame(), c.frame);
        // Scaled, then centred on the moon's origin.
        EXPECT_DOUBLE_EQ(moon.img()->x(), -40);
        EXPECT_DOUBLE_EQ(moon.img()->y(), -20);
        EXPECT_DOUBLE_EQ(moon.rotation(), XPMath::toRad(30));
        EXPECT_DOUBLE_EQ(moon.alpha(), 0.5);
        // The starting angle of 30 goes into the rotation but not into degrees(). setDegrees()
        // below replaces the rotation: the result is 90, not 120.
        EXPECT_EQ(moon.degrees(), 0);
        moon.setScale(0.5);
        // The new scale replaces the old one and the picture is centred again: 40 * 0.5 is 20
        // wide, so x is -10. Multiplying the scales would give -20.
        EXPECT_DOUBLE_EQ(moon.img()->x(), -10);
        moon.setDegrees(90);
        EXPECT_DOUBLE_EQ(moon.rotation(), XPMath::toRad(90));
    }
    // Single pictures: the one frame there is.
    AssetLib::reset();
    allPictures();
    HalfMoon moon(7);
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(moon.img());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameTexture(0),
              AssetLib::getAssetManager().getTextureAtlas("INGAME_3_SD")->getTexture("BUBBLE_FX11_BODY0003"));
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(HalfMoonAndSplashParticlesTest, TheFanOfFiftyMoonsTurnsBackToItsStartInSeventyTwoSteps) {
    auto fx = onStage(std::make_shared<BubbleFx11Static>());
    ASSERT_EQ(fx->items().size(), 50u);
    // The two ends fit steps of 0.08 in scale, 12 degrees and 0.02 in alpha: 0.20 + 49 * 0.08 =
    // 4.12, 49 * 12 = 588, 1 - 49 * 0.02 = 0.02.
    const auto& last = *fx->items()[49];
    EXPECT_NEAR(last.scale(), 4.12, 1e-9);
    EXPECT_NEAR(last.rotation(), XPMath::toRad(588), 1e-9);
    EXPECT_NEAR(last.alpha(), 0.02, 1e-9);
    EXPECT_EQ(fx->getChildAt(49).get(), &last) << "later moons on top";
    const auto& first = *fx->items()[0];
    EXPECT_NEAR(first.scale(), 0.20, 1e-9);
    EXPECT_EQ(first.alpha(), 1);
    fx->animate();
    EXPECT_NEAR(fx->rotation(), XPMath::toRad(-5), 1e-9);
    // Starts at 1 because one step is already done; 72 steps of -5 degrees make -360, which
    // degrees() keeps without wrapping to 0.
    for (int k = 1; k < 72; ++k) fx->animate();
    EXPECT_EQ(fx->degrees(), -360);
    EXPECT_NEAR(std::cos(fx->rotation()), 1, 1e-6);
    fx->removeFromParent();
    fx.reset();
    expectAllReleased();
}

TEST_F(HalfMoonAndSplashParticlesTest, TheRingOfTenMoonsLeavesAllAtOnceOnTheSeventyFifthStep) {
    auto fx = onStage(std::make_shared<BubbleFx11>());
    ASSERT_EQ(fx->items().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto& moon = *fx->items()[static_cast<size_t>(i)];
        EXPECT_NEAR(moon.scale(), i / 100.0, 1e-12);
        EXPECT_NEAR(moon.rotation(), XPMath::toRad(8.0 * i), 1e-12);
        EXPECT_GE(moon.speed, 5);
        EXPECT_LT(moon.speed, 17);
    }
    fx->animate();
    // The first step replaces the starting angle instead of adding to it: moon 9 goes from 72
    // degrees to its own speed, somewhere from 5 up to 17.
    for (const auto& moon : fx->items()) EXPECT_NEAR(moon->rotation(), XPMath::toRad(moon->speed), 1e-12);
    // Steps 2 to 74, so the single call after the count of ten is the 75th.
    for (int k = 2; k <= 74; ++k) fx->animate();
    EXPECT_EQ(fx->liveMoons(), 10);
    fx->animate();
    EXPECT_EQ(fx->liveMoons(), 0);
    EXPECT_EQ(fx->numChildren(), 0);
    // items() still holds the moons after they have left the display list, so their final sizes
    // can be read. Moon 0 grew 75 * 0.08 = 6.0, moon 9 from 0.09 by 75 * 0.098 to 7.44.
    EXPECT_NEAR(fx->items()[0]->scale(), 6.0, 1e-9);
    EXPECT_NEAR(fx->items()[9]->scale(), 7.44, 1e-9);
    fx->animate();
    EXPECT_EQ(fx->rotation(), 0) << "the ring itself never turns";
    fx->removeFromParent();
    fx.reset();
    expectAllReleased();
}

TEST_F(HalfMoonAndSplashParticlesTest, ThePulsingCircleGrowsFromATenthThenFromAFifthAndLeavesNoTween) {
    auto fx = onStage(std::make_shared<ParticleLineLittleCircle>());
    EXPECT_DOUBLE_EQ(fx->scaleY(), 0.85);
    ASSERT_EQ(fx->circlescontainer().size(), 1u);
    auto circle = fx->circlescontainer()[0];
    EXPECT_DOUBLE_EQ(circle->scaleX(), 0.1);
    EXPECT_EQ(circle->pivotX(), 20);
    double peak = 0;
    bool restarted = false;
    // 45 frames are 1.5 s, a little more than the longest pulse, so a restart must fall inside the
    // loop.
    for (int f = 0; f < 45 && !restarted; ++f) {
        double before = circle->scaleX();
        loopFrames();
        // Within a pulse the circle does not shrink, so a smaller scale marks the next pulse. peak
        // is updated after this check and still holds the last size of the old pulse here.
        if (circle->scaleX() < before) {
            restarted = true;
            EXPECT_NEAR(peak, 0.32, 0.01) << "the first pulse ends near 0.32";
            EXPECT_DOUBLE_EQ(circle->scaleX(), 0.2) << "the second starts at 0.2";
            EXPECT_EQ(circle->alpha(), 1);
        }
        peak = circle->scaleX();
    }
    EXPECT_TRUE(restarted) << "a pulse lasts at most 1.4 s";
    fx->stop();
    double held = circle->scaleX();
    loopFrames(10);
    EXPECT_EQ(circle->scaleX(), held);
    fx->start();
    loopFrames(2);
    EXPECT_NE(circle->scaleX(), held);
    fx->removeFromParent();
    // Asked while circle still holds the node; the pointer is dropped before the nodes are
    // counted.
    EXPECT_FALSE(vexel::Animator::shared().containsTweens(circle.get()));
    circle.reset();
    fx.reset();
    expectAllReleased();
}

TEST_F(HalfMoonAndSplashParticlesTest, SprayBubblesKeepTheirSizeAndFadeOnlyLateInAFlight) {
    auto fx = onStage(std::make_shared<Bubble_Fx2>());
    ASSERT_EQ(fx->bubles().size(), 10u);
    std::vector<double> flightStart(10, 0);
    int flights = 0;
    double t = 0;
    for (int f = 0; f < 30 * 8; ++f) {
        std::vector<double> scales, alphas;
        // Values from before the frame, needed to notice a scale that drops and to measure the
        // fade of one frame.
        for (const auto& b : fx->bubles()) {
            scales.push_back(b->scaleX());
            alphas.push_back(b->alpha());
        }
        loopFrames();
        t += 1000.0 / 30;
        for (size_t i = 0; i < 10; ++i) {
            const auto& b = *fx->bubles()[i];
            EXPECT_GE(fx->targetScale(i), 0.8);
            EXPECT_LT(fx->targetScale(i), 1.8);
            EXPECT_LE(b.scaleX(), fx->targetScale(i) + 1e-9);
            if (b.scaleX() < scales[i]) {  // a new flight began
                ++flights;
                EXPECT_EQ(b.alpha(), 1);
                // The bound is the corner of a square reaching 12.5 to each side of the origin,
                // about 17.7 away.
                EXPECT_LE(std::hypot(b.x(), b.y()), 12.5 * std::sqrt(2.0) + 1e-9);
                flightStart[i] = t;
            } else if (t - flightStart[i] < 1200 - 1e-6) {
                EXPECT_EQ(b.alpha(), 1) << "no fading in the first 1.2 s of a flight";
            } else if (t - flightStart[i] > 1200 + 1000.0 / 30 && alphas[i] > 0) {
                // The frame around the 1.2 s mark is left unchecked, as fading may or may not have
                // begun in it. After nine steps of 0.11 an alpha of 1 is down to 0.01, so the
                // tenth takes just that and stops at 0.
                EXPECT_NEAR(alphas[i] - b.alpha(), std::min(0.11, alphas[i]), 1e-9);
            }
        }
    }
    // Counted over the ten bubbles together: an average of three restarts each in 8 s.
    EXPECT_GE(flights, 10 * 3);
    fx->removeFromParent();
    fx.reset();
    expectAllReleased();
}

TEST_F(HalfMoonAndSplashParticlesTest, TheClockTurnsOnlyOnTheStageAndLetsItsPictureGoWhenItLeaves) {
    auto icon = std::make_shared<BoosterTimeIcon>();
    ASSERT_TRUE(icon->imgClocks());
    EXPECT_EQ(icon->imgClocks()->x(), -20);
    EXPECT_EQ(icon->spRolling()->x(), 20);
    EXPECT_EQ(icon->spRolling()->y(), 10);
    loopFrames(30);
    EXPECT_EQ(icon->spRolling()->rotation(), 0) << "off the stage it does not turn";
    onStage(icon);
    loopFrames(30);
    // 30 frames at 5 degrees a frame.
    EXPECT_NEAR(icon->spRolling()->rotation(), XPMath::toRad(150), 1e-9);
    auto holder = onStage(std::make_shared<vexel::DisplayGroup>());
    // Joining a new parent takes the icon out of the old one, and that is enough to drop its
    // picture and children, though it ends up on the stage again.
    holder->addChild(icon);  // moved: it left the stage once
    EXPECT_FALSE(icon->spRolling());
    EXPECT_EQ(icon->numChildren(), 0);
    EXPECT_EQ(icon->parent(), holder.get()) << "it does not remove itself";
    holder->removeFromParent();
    holder.reset();
    icon.reset();
    expectAllReleased();
}

TEST_F(HalfMoonAndSplashParticlesTest, TheFactoryBuildsTheMoonsSprayAndClock) {
    // The name with its ending still gives a spray of ten bubbles, as many as one built directly.
    // The casts turn null if the factory returns another type.
    auto spray = std::dynamic_pointer_cast<Bubble_Fx2>(GameElementCreater::get("BUBBLE_FX2__4"));
    ASSERT_TRUE(spray);
    EXPECT_EQ(spray->bubles().size(), 10u);
    EXPECT_TRUE(std::dynamic_pointer_cast<BubbleFx11>(GameElementCreater::get("BUBBLE_FX11")));
    EXPECT_TRUE(std::dynamic_pointer_cast<BubbleFx11Static>(GameElementCreater::get("BUBBLE_FX11_STATIC")));
    EXPECT_TRUE(std::dynamic_pointer_cast<BoosterTimeIcon>(GameElementCreater::get("BUSTER_TIME_ICON")));
}

}  // namespace
}  // namespace nestora::test
