// The small birds of the field, the lizard that takes lost blocks and the hint pointers, on the
// built in-level layouts.

#include <gtest/gtest.h>

#include "game/animals/BaseAnimal.h"
#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/blocks/BlockAnimation.h"
#include "game/gui/game/ArrowAnimation.h"
#include "game/gui/game/BlockLost/VaranHendBloskLost.h"
#include "game/gui/game/HandHelp.h"
#include "game/gui/game/HelpArrow.h"
#include "game/gui/game/LilBird.h"
#include "game/gui/game/RunBird.h"
#include "game/gui/game/VaranContenerHead.h"
#include "tests/game/gui/BuiltIngameFixture.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/runtime/LogSink.h"

namespace nestora::test {
namespace {

class BirdsTest : public BuiltIngameFixture {
protected:
    // Returns the names of the dialog's direct children, sorted so that a comparison does not
    // depend on the order in which the parts were added. An element without a dialog gives an
    // empty list.
    static std::vector<std::string> partsOf(const BaseConstructor& element) {
        std::vector<std::string> out;
        if (!element.dialog()) return out;
        for (int i = 0; i < element.dialog()->numChildren(); ++i)
            out.push_back(element.dialog()->getChildAt(i)->name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(BirdsTest, ALilBirdShowsItsOneBirdTheShellAndTheArrowAndTheCageOnlyWhenAsked) {
    struct Case {
        bool cage;
        std::vector<std::string> parts;
    };
    // The expected names stand in alphabetical order because partsOf sorts them. Asking for the
    // cage adds BLOCK_CAGE_DOWN and BLOCK_CAGE_TOP and changes nothing else.
    for (const auto& c : std::vector<Case>{
             {false, {"ARROW_ANIM", "BIRD_SMALL_PAVLIN", "BLOCK_SCORLUPA_BACK", "BLOCK_SCORLUPA_FRONT"}},
             {true,
              {"ARROW_ANIM", "BIRD_SMALL_PAVLIN", "BLOCK_CAGE_DOWN", "BLOCK_CAGE_TOP", "BLOCK_SCORLUPA_BACK",
               "BLOCK_SCORLUPA_FRONT"}}}) {
        auto bird = std::make_shared<LilBird>("BIRD_SMALL_PAVLIN", c.cage);
        EXPECT_EQ(partsOf(*bird), c.parts) << c.cage;
        ASSERT_TRUE(bird->bird()) << "the bird is an animal";
        EXPECT_FALSE(bird->bird()->isMustRemove);
        EXPECT_EQ(bird->width(), 70);
        EXPECT_EQ(bird->height(), 76);
        bird->destructor();
    }
    // A name without a picture still gives a usable element: bird() is null, but the size stays 70
    // by 76, so it does not come from the picture.
    auto none = std::make_shared<LilBird>("BIRD_SMALL_NOBODY");
    EXPECT_FALSE(none->bird());
    EXPECT_EQ(none->width(), 70) << "a cell's size without a picture too";
    EXPECT_EQ(none->height(), 76);
    none->destructor();
}

TEST_F(BirdsTest, ADetachedBirdGoesOnAnimatingFromWhereItWas) {
    auto bird = onStageAt(std::make_shared<LilBird>("BIRD_SMALL_OWL"));
    ASSERT_TRUE(bird->bird());
    loopFrames(3);
    const int reached = bird->bird()->curFrame();
    bird->removeFromParent();
    // These frames pass while the bird is off the stage. A plain removeFromParent must neither
    // destroy it nor drop its animation data, or it could not be added again.
    loopFrames(4);
    EXPECT_FALSE(bird->isDestroyed());
    EXPECT_TRUE(bird->bird()->hasData());
    stage->addChild(bird);
    loopFrames(1);
    EXPECT_NE(bird->bird()->curFrame(), reached) << "animating again";
    bird->destructor();
}

TEST_F(BirdsTest, ARunningBirdIsMirroredAFreedOneIsNotAndEachReportsItsLoops) {
    struct Case {
        std::string name;
        double scaleX;
    };
    for (const auto& c : std::vector<Case>{{"BIRD_SMALL_RUN_OWL", -1}, {"BIRD_SMALL_FREE_OWL", 1}}) {
        auto bird = onStageAt(std::make_shared<RunBird>(c.name));
        ASSERT_TRUE(bird->bird()) << c.name;
        EXPECT_EQ(bird->scaleX(), c.scaleX) << c.name;
        int ends = 0;
        auto sub = bird->addEventListener(EngineEvents::FINISH_ANIMATION, [&](vexel::Event&) { ++ends; });
        // Two full loops and one frame to spare: a bird of 10 frames gets 21 ticks here and must
        // have reported exactly two ends.
        loopFrames(bird->bird()->totalFrame() * 2 + 1);
        EXPECT_EQ(ends, 2) << c.name;
        // The flag is switched on in the middle of the run, and the next two loops' worth of
        // frames must leave the count at 2.
        bird->isInfinite = true;
        loopFrames(bird->bird()->totalFrame() * 2);
        EXPECT_EQ(ends, 2) << "an endless bird reports nothing";
        sub.reset();
        bird->destructor();
    }
}

TEST_F(BirdsTest, ARunBirdWithoutItsAnimalStillEndsAOneShotSlotOnTheNextFrame) {
    std::vector<std::string> log;
    auto sink = vexel::addLogObserver([&](const std::string& line) { log.push_back(line); });
    BlockAnimation slot("BIRD_SMALL_FREE_NOBODY", AnimationType::FROM_JSON_BIRDS_RUN, 0, 0, false);
    auto holder = std::make_shared<vexel::DisplayGroup>();
    stage->addChild(holder);
    int finished = 0;
    // The slot names a bird that has no animation. Its end must still arrive, or whoever waits for
    // this one-shot slot would wait forever, but it comes a frame later and not from inside
    // execute.
    slot.execute(holder, [&] { ++finished; });
    EXPECT_EQ(finished, 0);
    loopFrames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("WARNING!!! NO ANIMATION FOR BIRD_SMALL_FREE_NOBODY") != std::string::npos;
    }));
    sink.reset();
    holder->removeFromParent(true);
}

// Writes the global events and the callbacks of the hands into one list, so a test can check their
// order relative to one another and not just that each happened.
class LizardTest : public BuiltIngameFixture {
protected:
    void SetUp() override {
        BuiltIngameFixture::SetUp();
        allHands_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::FINISH_ANIMATION_ALL_HENDS_VARAN,
            [this](const GameEvent&) { order.push_back("allHands"); });
        closes_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::DIALOG_CLOSE, [this](const GameEvent&) { order.push_back("close"); });
    }
    // The listeners capture this test object, so they are dropped before the base fixture is torn
    // down and nothing dispatched during that can still write to the list.
    void TearDown() override {
        allHands_.reset();
        closes_.reset();
        BuiltIngameFixture::TearDown();
    }
    // Starts a pair of hands for a block that the caller has already put on the stage. The hands
    // join the stage before start, and their callback is logged with the id, as in "callback2".
    std::shared_ptr<VaranHendBloskLost> hands(const std::shared_ptr<vexel::DisplayNode>& block, int id) {
        auto h = std::make_shared<VaranHendBloskLost>(
            block, [this, id] { order.push_back("callback" + std::to_string(id)); });
        stage->addChild(h);
        h->start();
        return h;
    }
    std::vector<std::string> order;

private:
    vexel::Subscription allHands_, closes_;
};

TEST_F(LizardTest, ThreeLostBlocksGiveThreePairsOfHandsAndOneNoticeAfterTheLast) {
    std::vector<std::shared_ptr<vexel::ColorQuad>> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(std::make_shared<vexel::ColorQuad>(70, 76, 0xFF0000));
        stage->addChild(blocks.back());
        hands(blocks.back(), i);
        // The pairs start two frames apart, so they are all under way together but finish one
        // after another, in the order they started.
        loopFrames(2);
    }
    EXPECT_EQ(VaranHendBloskLost::count(), 3);
    for (const auto& b : blocks) EXPECT_EQ(b->parent()->name(), "EMPTY") << "held in the hands";
    // Minus half of the block's 70 by 76 size, measured inside the EMPTY part that now holds it.
    EXPECT_EQ(blocks[0]->x(), -35);
    EXPECT_EQ(blocks[0]->y(), -38);
    loopFrames(40);
    // Each pair logs its callback and then the close event. The common notice comes once, just
    // before the callback of the last pair, so code in that callback runs after the notice.
    EXPECT_EQ(order, (std::vector<std::string>{"callback0", "close", "callback1", "close", "allHands",
                                               "callback2", "close"}));
    EXPECT_EQ(VaranHendBloskLost::count(), 0);
}

TEST_F(LizardTest, HandsWithoutAnEmptyPartLeaveTheBlockAndStillCallBack) {
    // A layout of three frames with no parts at all, so there is no EMPTY part to take the block.
    // The block must stay a child of the stage while the events still come in the usual order.
    overrides["VARAN_HANDS_V"] = std::make_shared<const Json>(
        Json{{"info", {{"totalF", 3}, {"states", Json::array({{{"finish", 1}}})}}},
             {"data", {{"1", Json::array()}, {"2", Json::array()}, {"3", Json::array()}}}});
    auto block = std::make_shared<vexel::ColorQuad>(70, 76, 0xFF0000);
    stage->addChild(block);
    hands(block, 0);
    loopFrames(6);
    EXPECT_EQ(block->parent(), stage.get());
    EXPECT_EQ(order, (std::vector<std::string>{"allHands", "callback0", "close"}));
}

TEST_F(LizardTest, OneLaughingHeadAtATime) {
    auto head = std::make_shared<VaranContenerHead>();
    // The flag is already up once the head is constructed, before it is on the stage or started.
    // It drops when the head has played and removed itself.
    EXPECT_TRUE(VaranContenerHead::animatinShow);
    stage->addChild(head);
    head->start();
    loopFrames(60);
    EXPECT_FALSE(VaranContenerHead::animatinShow) << "it played once and went";
    EXPECT_FALSE(head->parent());
}

TEST_F(LizardTest, PointersTakeTheirOrientationsLayoutAndTheArrowOutlivesADetach) {
    // With the portrait variants hidden, only the landscape orientation builds them.
    hidden = {"LEFT_HAND_V", "HELP_ARROW_V"};
    for (bool portrait : {true, false}) {
        Config::isPortrait = portrait;
        bool built = true;
        // A LayoutError from either constructor counts as not built. In portrait both names are
        // hidden, so the pass with portrait true must fail and the one with false must succeed.
        try {
            std::make_shared<HandHelp>();
            std::make_shared<HelpArrow>();
        } catch (const LayoutError&) {
            built = false;
        }
        EXPECT_EQ(built, !portrait) << portrait;
    }
    // The loop above ends in landscape, so portrait is set again before the arrow is made.
    Config::isPortrait = true;
    auto arrow = onStageAt(std::make_shared<ArrowAnimation>());
    loopFrames(2);
    arrow->removeFromParent();
    EXPECT_FALSE(arrow->isDestroyed());
    stage->addChild(arrow);
    // Read after the arrow is back on the stage, so the single frame that follows must itself move
    // the animation on.
    const int at = arrow->curFrame();
    loopFrames(1);
    EXPECT_NE(arrow->curFrame(), at) << "still animating";
    arrow->removeFromParent(true);
}

}  // namespace
}  // namespace nestora::test
