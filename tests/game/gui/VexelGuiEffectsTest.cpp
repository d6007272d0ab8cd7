/*
 * Checks how VexelGuiEffects wobbles buttons, enlarges them under the pointer and lets them go,
 * using real display nodes and frames stepped by hand. A test puts buttons on the stage, registers
 * them under an owner's address, then runs frames or moves the pointer and reads the scales.
 * Phases are random, so a test that expects exact scales calls nextPhases just before addDialog,
 * with no other draw between them. The effects, the frame player and the random source are reached
 * through statics, so the fixture resets the runtime after each test.
 */
#include "game/gui/vexel/VexelGuiEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

using NodePtr = std::shared_ptr<vexel::DisplayNode>;

class VexelGuiEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two stages are in play: the pointer shape is read from this native one, while the
        // buttons and the touch processor belong to the display stage below.
        Config::stage = std::make_shared<vexel::NativeStage>(768, 1024);
        stage = std::make_shared<vexel::Stage>(768, 1024);
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        stage->removeChildren(0, -1, true);
    }

    /// A 40 x 20 button at (x, y) on the stage.
    NodePtr button(const std::string& name, double x = 100, double y = 100, double sx = 1, double sy = 1) {
        auto b = std::make_shared<vexel::ColorQuad>(40, 20, 0x336699);
        b->setName(name);
        b->setPosition(x, y);
        b->setScaleX(sx);
        b->setScaleY(sy);
        stage->addChild(b);
        return b;
    }

    /// The phases the next registration draws for `count` buttons, leaving the random source as it was.
    static std::vector<double> nextPhases(int count, uint64_t seed = 11) {
        // Seeding before the draws makes them repeatable; seeding again afterwards rewinds the
        // source, so the registration that follows draws these same phases, in button order.
        GameRandom::setRunSeed(seed);
        std::vector<double> phases;
        for (int i = 0; i < count; ++i)
            phases.push_back(GameRandom::cosmetic().unit() * 2 * std::numbers::pi);
        GameRandom::setRunSeed(seed);
        return phases;
    }

    // Calls the frame player directly, so the wobble depends on the number of calls and not on
    // elapsed time.
    static void frame(int count = 1) {
        for (int i = 0; i < count; ++i) EnterFramePlayer::onEnterFrame();
    }

    void hoverAt(double x, double y) { stage->touchProcessor().hover(0, x, y); }

    VexelGuiEffects& effects() { return VexelGuiEffects::instance(); }
    std::shared_ptr<vexel::Stage> stage;
    // The addresses of these serve as registration keys; their values play no part.
    int owner = 0, otherOwner = 0;
};

// One row of the formula test. The base scales are set on the button before it is registered, and
// the wobble is expected around them.
struct WobbleCase {
    std::string what;
    std::string effect;
    std::optional<VexelGuiEffects::Parameters> parameters;
    double baseX, baseY;
};

// Frame n applies the value reached after n - 1 advances, then advances it.
TEST_F(VexelGuiEffectsTest, JellyAndSteadyFollowTheirFormulasAroundTheBaseScale) {
    const std::vector<WobbleCase> cases = {
        {"jelly at scale 1", "jelly", std::nullopt, 1, 1},
        {"jelly around other scales", "jelly", std::nullopt, 2, 0.5},
        {"jelly with its own step and amplitude", "jelly", VexelGuiEffects::Parameters{0.3, 0.05, false}, 1,
         1},
        {"zero parameters take the defaults", "jelly", VexelGuiEffects::Parameters{0, 0, false}, 1, 1},
        {"steady", "steady", std::nullopt, 1, 1},
        {"steady around other scales", "steady", VexelGuiEffects::Parameters{0.2, 0.02, false}, 1.5, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row registers under the same owner, so the effects are reset before each one.
        VexelGuiEffects::resetForTests();
        auto b = button("BTN_OK", 100, 100, c.baseX, c.baseY);
        const double phase = nextPhases(1)[0];
        effects().addDialog(&owner, {b}, c.effect, c.parameters);
        // A zero step or scaleFactor counts as not given, the same as no parameters: the row with
        // {0, 0, false} expects 0.15 and 0.01.
        const double step = c.parameters && c.parameters->step != 0 ? c.parameters->step : 0.15;
        const double k = c.parameters && c.parameters->scaleFactor != 0 ? c.parameters->scaleFactor : 0.01;
        double lowX = 10, highX = -10;
        for (int n = 1; n <= 90; ++n) {
            frame();
            // Frame 1 has n - 1 = 0, so it already shows sin(phase) and not the resting scale.
            const double s = std::sin(step * (n - 1) + phase);
            // Jelly moves the axes in opposite directions, steady moves them together. The
            // amplitude is added, not multiplied: bases 2 and 0.5 range over 1.99 to 2.01 and 0.49
            // to 0.51.
            const double sign = c.effect == "jelly" ? -1 : 1;
            ASSERT_NEAR(b->scaleX(), c.baseX + sign * k * s, 1e-9) << "frame " << n;
            ASSERT_NEAR(b->scaleY(), c.baseY + k * s, 1e-9) << "frame " << n;
            lowX = std::min(lowX, b->scaleX());
            highX = std::max(highX, b->scaleX());
        }
        // Over more than a full wobble the button reaches both ends of its range.
        EXPECT_NEAR(lowX, c.baseX - k, k * 0.02);
        // The tolerance covers the gaps between samples. With step 0.3 the nearest frame is at
        // most 0.15 from a peak, and cos(0.15) is about 0.989, so it falls short by about 1.1 % of
        // k, within the 2 % allowed.
        EXPECT_NEAR(highX, c.baseX + k, k * 0.02);
        stage->removeChildren(0, -1, true);
    }
}

TEST_F(VexelGuiEffectsTest, CircleOneToZeroBouncesTheValueBetweenTheEnds) {
    auto b = button("BTN_OK");
    const double phase = nextPhases(1)[0];
    // The zero scaleFactor falls back to 0.01, the amplitude used in the expectation below. The
    // last parameter swaps the endlessly growing angle for one that travels between 0 and 1.
    effects().addDialog(&owner, {b}, "steady", VexelGuiEffects::Parameters{0.3, 0, true});
    // 0, 0.3, 0.6, 0.9, 1 (clamped, turns), 0.7, 0.4, 0.1, 0 (clamped, turns), 0.3 ...
    const std::vector<double> values = {0, 0.3, 0.6, 0.9, 1, 0.7, 0.4, 0.1, 0, 0.3, 0.6};
    for (size_t n = 0; n < values.size(); ++n) {
        frame();
        EXPECT_NEAR(b->scaleX(), 1 + 0.01 * std::sin(values[n] + phase), 1e-9) << "frame " << n + 1;
    }
}

TEST_F(VexelGuiEffectsTest, TextsFollowTheirJellyButtonButNotASteadyOne) {
    auto jelly = button("BTN_A");
    auto label = button("TEXT_A", 100, 100, 0.5, 0.5);
    auto steady = button("BTN_B");
    auto steadyLabel = button("TEXT_B", 100, 100, 0.5, 0.5);
    effects().addDialog(&owner, {VexelGuiEffects::Item(jelly, {label})}, "jelly");
    effects().addDialog(&owner, {VexelGuiEffects::Item(steady, {steadyLabel})}, "steady");
    for (int n = 0; n < 20; ++n) {
        frame();
        // The label receives the button's offset itself, not its ratio: when the button goes from
        // 1 to 1.01, a label at 0.5 goes to 0.51.
        EXPECT_NEAR(label->scaleX() - 0.5, jelly->scaleX() - 1, 1e-12);
        EXPECT_NEAR(label->scaleY() - 0.5, jelly->scaleY() - 1, 1e-12);
        EXPECT_EQ(steadyLabel->scaleX(), 0.5);
        EXPECT_EQ(steadyLabel->scaleY(), 0.5);
    }
}

TEST_F(VexelGuiEffectsTest, ButtonsOfOneRegistrationWobbleOutOfStep) {
    auto a = button("BTN_A"), b = button("BTN_B", 300);
    const auto phases = nextPhases(2);
    // If both phases had nearly the same sine, the checks below would pass even for buttons moving
    // in step.
    ASSERT_GT(std::fabs(std::sin(phases[0]) - std::sin(phases[1])), 1e-3) << "the seed draws distinct phases";
    effects().addDialog(&owner, {a, b}, "jelly");
    frame();
    EXPECT_NEAR(a->scaleY(), 1 + 0.01 * std::sin(phases[0]), 1e-12);
    EXPECT_NEAR(b->scaleY(), 1 + 0.01 * std::sin(phases[1]), 1e-12);
}

TEST_F(VexelGuiEffectsTest, HoverHoldsTheEnlargedScaleUntilThePointerLeaves) {
    auto b = button("BTN_OK", 100, 100, 1, 1);
    // The label is kept clear of the button, so the pointer at (110, 110) meets the button alone.
    auto label = button("TEXT_OK", 400, 400, 0.5, 0.5);
    effects().addDialog(&owner, {VexelGuiEffects::Item(b, {label})}, "jelly");
    // Hovering starts in the middle of a wobble, so an exact 1.05 shows that the growth is taken
    // from the base scale and not from the current one.
    frame(3);
    hoverAt(110, 110);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.05);
    EXPECT_DOUBLE_EQ(b->scaleY(), 1.05);
    // Hovering multiplies each node's own base, 0.5 * 1.05 = 0.525. Adding the button's 0.05, as
    // the wobble does with its offset, would give 0.55.
    EXPECT_DOUBLE_EQ(label->scaleX(), 0.525);
    EXPECT_EQ(Config::stage->pointerShape(), vexel::PointerShape::Hand);
    frame(10);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.05) << "a hovered jelly button does not wobble";
    EXPECT_DOUBLE_EQ(label->scaleY(), 0.525);

    hoverAt(600, 600);  // the pointer leaves
    // The base scales are back as soon as the pointer leaves, before another frame runs.
    EXPECT_DOUBLE_EQ(b->scaleX(), 1);
    EXPECT_DOUBLE_EQ(b->scaleY(), 1);
    EXPECT_DOUBLE_EQ(label->scaleX(), 0.5);
    EXPECT_EQ(Config::stage->pointerShape(), vexel::PointerShape::Arrow);
    frame();
    EXPECT_NE(b->scaleX(), 1) << "it wobbles again";
}

TEST_F(VexelGuiEffectsTest, TouchWithoutHoverPutsAButtonBackToItsBaseAndLeavesThePointer) {
    auto b = button("BTN_OK", 100, 100, 2, 2);
    effects().addDialog(&owner, {b}, "jelly");
    frame(5);
    // The button must have left its base first, or the return to 2 would prove nothing.
    ASSERT_NE(b->scaleX(), 2);
    // The hand is set beforehand so that an unwanted change to the arrow would show.
    Config::stage->setPointerShape(vexel::PointerShape::Hand);
    stage->touchProcessor().touchBegan(1, 110, 110);
    EXPECT_DOUBLE_EQ(b->scaleX(), 2);
    EXPECT_DOUBLE_EQ(b->scaleY(), 2);
    EXPECT_EQ(Config::stage->pointerShape(), vexel::PointerShape::Hand)
        << "not hovered: the pointer is left alone";
    // Unlike hovering, a touch does not hold the scale: the next frame wobbles again.
    frame();
    EXPECT_NE(b->scaleX(), 2);
}

TEST_F(VexelGuiEffectsTest, SendLiveButtonNeverWobblesButGrowsOnHover) {
    // The name is what exempts this button; its registration is an ordinary jelly one.
    auto b = button("BTN_SEND_LIVE");
    effects().addDialog(&owner, {b}, "jelly");
    frame(20);
    EXPECT_EQ(b->scaleX(), 1);
    EXPECT_EQ(b->scaleY(), 1);
    hoverAt(110, 110);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.05);
}

TEST_F(VexelGuiEffectsTest, SteadyOverwritesTheHoverScaleOnTheNextFrame) {
    auto b = button("BTN_OK");
    const double phase = nextPhases(1)[0];
    effects().addDialog(&owner, {b}, "steady");
    hoverAt(110, 110);
    EXPECT_DOUBLE_EQ(b->scaleX(), 1.05);
    // A steady button is not held while hovered. This is its first frame, so the expected value is
    // that of a zero angle plus the phase.
    frame();
    EXPECT_NEAR(b->scaleX(), 1 + 0.01 * std::sin(phase), 1e-12);
}

TEST_F(VexelGuiEffectsTest, PerFrameWorkRunsOnlyWhileARegistrationExists) {
    auto a = button("BTN_A"), b = button("BTN_B", 300);
    EXPECT_FALSE(effects().running());
    effects().addDialog(&owner, {a}, "jelly");
    effects().addDialog(&otherOwner, {b}, "jelly");
    // The same button may be registered twice, here by two owners with different effects. The
    // three registrations share one frame function.
    effects().addDialog(&owner, {b}, "steady");
    EXPECT_TRUE(effects().running());
    EXPECT_EQ(EnterFramePlayer::functionCount(), 1u);

    int stranger = 0;
    effects().removeDialog(&stranger);  // nothing registered: nothing changes
    EXPECT_EQ(effects().registrationCount(), 3u);

    // Takes off both of this owner's registrations, leaving the other owner's jelly on the second
    // button.
    effects().removeDialog(&owner);
    EXPECT_EQ(effects().registrationCount(), 1u);
    EXPECT_TRUE(effects().running());
    frame(3);
    EXPECT_EQ(a->scaleX(), 1) << "the removed owner's button stays still";
    EXPECT_NE(b->scaleX(), 1);

    effects().removeDialog(&otherOwner);
    EXPECT_FALSE(effects().running());
    EXPECT_EQ(EnterFramePlayer::functionCount(), 0u);
    // Read after the removal, so the checks below ask just that nothing moves the button from here
    // on.
    const double resting = b->scaleX();
    frame(2);
    EXPECT_EQ(b->scaleX(), resting) << "no frame work any more";
    hoverAt(310, 110);
    EXPECT_EQ(b->scaleX(), resting);
    EXPECT_EQ(Config::stage->pointerShape(), vexel::PointerShape::Arrow) << "no longer listened to";
}

TEST_F(VexelGuiEffectsTest, RemovingOneButtonByNameKeepsTheOthers) {
    auto a = button("BTN_A"), b = button("BTN_B", 300);
    effects().addDialog(&owner, {a, b}, "jelly");
    // Removed before any frame has run, so the button is still at exactly 1 and any later change
    // would show.
    effects().remvoeBtn(&owner, "BTN_A");
    frame(3);
    EXPECT_EQ(a->scaleX(), 1);
    EXPECT_NE(b->scaleX(), 1);
    hoverAt(110, 110);
    EXPECT_EQ(a->scaleX(), 1) << "the removed button is not listened to";
}

TEST_F(VexelGuiEffectsTest, LowEndDeviceRegistersNothingButEarlierRegistrationsGoOn) {
    auto early = button("BTN_A"), late = button("BTN_B", 300);
    effects().addDialog(&owner, {early}, "jelly");
    // The low-device answer is supplied as true after the first registration, so the test can tell
    // refusing new buttons from stopping old ones.
    DeviceInfo::platform().loadLowDevice = [] { return std::optional<bool>(true); };
    // The callback is dropped and an empty subscription returned, so the device check gets no
    // frames from here.
    DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) { return vexel::Subscription(); };
    DeviceInfo::instance().checkDeviceForLow();
    ASSERT_TRUE(DeviceInfo::instance().isLowDevice());
    effects().addDialog(&otherOwner, {late}, "jelly");
    EXPECT_EQ(effects().registrationCount(), 1u);
    frame(3);
    EXPECT_NE(early->scaleX(), 1);
    EXPECT_EQ(late->scaleX(), 1);
    hoverAt(310, 110);
    EXPECT_EQ(late->scaleX(), 1) << "no hover growth either";
}

TEST_F(VexelGuiEffectsTest, ButtonThatIsGoneIsSkipped) {
    auto a = button("BTN_A"), b = button("BTN_B", 300);
    effects().addDialog(&owner, {a, b}, "jelly");
    stage->removeChild(a.get());
    // The stage and the test have now both let go of the button, while its registration remains.
    // The frames must pass over that entry and still reach the second button.
    a.reset();
    frame(3);
    EXPECT_NE(b->scaleX(), 1);
}

}  // namespace
}  // namespace nestora
