// The bounce of a booster's target stone: one per cell, the copy in the cube of its colour, the
// wobble, and the field block put back on every way out.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gui/game/boosters/BlockAnimated.h"
#include "game/gui/game/boosters/fx/BubbleFx13.h"
#include "game/gui/game/boosters/fx/BubbleSplash1.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/XPMath.h"
#include "tests/game/gameplay/BoosterFixture.h"
#include "vexel/animation/Animator.h"

namespace nestora::test {
namespace {

// Puts a bounce on the middle stone of a field and checks that the real block is hidden while a
// copy of it plays, then comes back unchanged. The bounce registers itself under the block's cell,
// and that slot is emptied when it ends, so at most one bounce owns a cell. Most tests call
// bounce(), step some frames, end the bounce and compare the block with the values saved in SetUp.
// The last two tests cover the splash and the fan, which are effects that clean up after
// themselves on leaving the stage.
class BlockAnimatedTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        loadBuilt({"textures/SD/ingame"});
        field = boosterField(noPairs());
        // 40 cells past the window's first is row 4, column 4, the centre of the 9 × 9 window.
        cell = field->begin() + 40;
        block = field->blockAt(cell);
        // The order x, y, scaleX, scaleY has to match the vector built in expectRestored.
        before = {block->x(), block->y(), block->scaleX(), block->scaleY()};
    }
    void TearDown() override {
        // The test's own references go first, so they do not keep the block and field alive
        // through the base teardown.
        block.reset();
        field.reset();
        BoosterTest::TearDown();
    }

    std::shared_ptr<BlockAnimated> bounce() {
        auto made = BlockAnimated::create(block);
        // ASSERT_TRUE cannot be used in a function that returns a value, hence the expectation
        // followed by a null check.
        EXPECT_TRUE(made);
        if (made) made->showOnField();
        return made;
    }
    void expectRestored() {
        EXPECT_TRUE(block->visible());
        EXPECT_EQ((std::vector<double>{block->x(), block->y(), block->scaleX(), block->scaleY()}), before);
        // The table has a slot per cell; null means no bounce owns the cell.
        EXPECT_EQ(BlockAnimated::realBlocksBridges.at(static_cast<size_t>(cell)), nullptr);
    }

    std::shared_ptr<Field> field;
    int32_t cell = 0;
    std::shared_ptr<Block> block;
    std::vector<double> before;
};

TEST_F(BlockAnimatedTest, WhileItBouncesTheBlockIsHiddenAndItsCopyPlaysInTheCubeOfItsColour) {
    auto b = bounce();
    EXPECT_FALSE(block->visible());
    EXPECT_EQ(b->parent(), layer.get());
    frame(20);
    EXPECT_EQ(b->chosenCube(), "BLOCK_CUBE_RED") << "noPairs' middle cell is red";
    auto cube = b->part("BLOCK_CUBE_RED");
    ASSERT_TRUE(cube);
    // The cube carries the copy, not the field's own block, which stays in its cell but invisible.
    EXPECT_EQ(cube->object(), b->blockClone());
    for (const char* other : {"BLOCK_CUBE_BLUE", "BLOCK_CUBE_YELLOW"}) {
        auto p = b->part(other);
        ASSERT_TRUE(p) << other;
        EXPECT_FALSE(p->visible()) << other;
    }
    EXPECT_TRUE(b->jellyScaleHolder()) << "the wobble runs once the start has played";
    b->die();
}

TEST_F(BlockAnimatedTest, EveryWayOutPutsTheBlockBackWhereAndAsLargeAsItWas) {
    // The second entry calls the same close() as the first; its label alone makes the loop below
    // act after 2 frames, while the start is still playing, instead of 20.
    const std::vector<std::pair<const char*, std::function<void(BlockAnimated&)>>> roads = {
        {"close", [](BlockAnimated& b) { b.close(); }},
        {"close during its start", [](BlockAnimated& b) { b.close(); }},
        {"die", [](BlockAnimated& b) { b.die(); }},
        {"destructor", [](BlockAnimated& b) { b.destructor(); }},
    };
    for (const auto& [road, take] : roads) {
        SCOPED_TRACE(road);
        auto b = bounce();
        frame(std::string(road) == "close during its start" ? 2 : 20);
        take(*b);
        // close() may still have an ending to play, so all four ways get the same 40 frames before
        // the block is compared.
        frame(40);
        expectRestored();
        EXPECT_FALSE(b->jellyScaleHolder());
        // The next round bounces the same block, so a clip that is still attached is taken off
        // first.
        if (b->parent()) b->removeFromParent(true);
    }
}

TEST_F(BlockAnimatedTest, ANewBounceOnTheSameCellEndsTheOlderOne) {
    auto first = bounce();
    frame(5);
    auto second = bounce();
    // The older bounce must end before the newer one takes over the slot and the hiding. If its
    // cleanup ran later, it would show the block again and clear a slot that is no longer its own.
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(BlockAnimated::realBlocksBridges.at(static_cast<size_t>(cell)), second.get());
    EXPECT_FALSE(block->visible()) << "the newer one still hides it";
    second->die();
    expectRestored();
}

TEST_F(BlockAnimatedTest, AManyColourStoneShowsOneOfItsColours) {
    auto many = BlockFactory::create(
        nlohmann::json{{"type", "stone_many_colors"}, {"colors", {"blue", "pink"}}}, cell);
    field->container()->addChild(many);
    field->aGameField()[static_cast<size_t>(cell)] = many;
    // bounce() and expectRestored() work on these members, so both must follow the replacement in
    // the cell.
    block = many;
    before = {block->x(), block->y(), block->scaleX(), block->scaleY()};
    auto b = bounce();
    frame(3);
    // Either of the stone's two colours is accepted, as the test does not fix which one is picked.
    EXPECT_TRUE(b->chosenCube() == "BLOCK_CUBE_BLUE" || b->chosenCube() == "BLOCK_CUBE_PINK")
        << b->chosenCube();
    b->die();
}

TEST_F(BlockAnimatedTest, OnALowEndDeviceNothingWobblesAndTheBlockFollowsTheClipAlone) {
    // The platform hooks answer for the device: the stored value says low-end, and the frame hook
    // delivers no frames to measure. Both must be in place before checkDeviceForLow reads them.
    DeviceInfo::platform().loadLowDevice = [] { return std::optional<bool>(true); };
    DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) { return vexel::Subscription(); };
    DeviceInfo::instance().checkDeviceForLow();
    ASSERT_TRUE(DeviceInfo::instance().isLowDevice());
    auto b = bounce();
    frame(20);
    EXPECT_EQ(VexelGuiEffects::instance().registrationCount(), 0u);
    ASSERT_TRUE(b->jellyScaleHolder());
    frame(5);
    // The holder exists on a low-end device too, but its scale stays at exactly 1 because no
    // wobble was registered for it.
    EXPECT_EQ(b->jellyScaleHolder()->scaleX(), 1);
    auto cube = b->part(b->chosenCube());
    ASSERT_TRUE(cube);
    // Though hidden, the field block takes over the cube's scale, which is why every ending has to
    // restore it.
    EXPECT_DOUBLE_EQ(block->scaleX(), cube->scaleX());
    b->die();
}

TEST_F(BlockAnimatedTest, TheSplashShowsNothingUntilStartedThenPulsesItsBeamsUntilItLeavesTheStage) {
    auto splash = std::make_shared<BubbleSplash1>();
    stage->addChild(splash);
    EXPECT_EQ(splash->numChildren(), 0);
    EXPECT_EQ(splash->centerPivot().x, 0);
    splash->createAnimation();
    ASSERT_EQ(splash->beams().size(), 7u);
    EXPECT_GT(splash->centerPivot().x, 0);
    // A pointer of its own keeps this beam alive, so the Animator can still be asked about it
    // after the splash has emptied its list.
    const auto beam = splash->beams()[3];
    EXPECT_TRUE(vexel::Animator::shared().containsTweens(beam.get()));
    EXPECT_DOUBLE_EQ(beam->rotation(), XPMath::toRad(90));
    splash->removeFromParent(false);
    EXPECT_FALSE(vexel::Animator::shared().containsTweens(beam.get())) << "leaving the stage ended it";
    EXPECT_TRUE(splash->beams().empty());
}

TEST_F(BlockAnimatedTest, TheFanTurnsFiveDegreesBackPerStepOnlyWhileDriven) {
    auto fan = std::make_shared<BubbleFx13>();
    stage->addChild(fan);
    int moons = 0;
    // The list can hold empty places, so moons are counted rather than taking its size.
    for (const auto& moon : fan->items()) moons += moon ? 1 : 0;
    EXPECT_EQ(moons, 10);
    frame(3);
    EXPECT_EQ(fan->degrees(), 0) << "it stands still until driven";
    fan->setSelfAnimated(true);
    frame(4);
    // 4 frames × −5° = −20°. With self-animation off again, one call of animate() adds a single
    // step and gives −25°.
    EXPECT_EQ(fan->degrees(), -20);
    fan->setSelfAnimated(false);
    fan->animate();
    EXPECT_EQ(fan->degrees(), -25);
    fan->removeFromParent(false);
    EXPECT_EQ(fan->numChildren(), 0) << "leaving the stage releases its moons";
}

}  // namespace
}  // namespace nestora::test
