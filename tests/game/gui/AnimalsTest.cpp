/*
 * Tests frame-by-frame animal animations and the factories that find them by name. Animations get
 * small hand-made layouts and are put on the stage, where frames drive them; the tests then read
 * the current frame and the state of the parts. An animation starts at frame 1, and a pass draws
 * the current frame before moving on, so after two passes it stands at 3. The factory tests
 * register layouts, clips or recording sources and check which of them a name reaches.
 */
#include <gtest/gtest.h>

#include "game/animals/BaseAnimal.h"
#include "game/gui/fabrics/AnimalsCreator.h"
#include "game/gui/fabrics/ReelFactory.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

class AnimalTest : public ScreenFixture {
protected:
    // Makes the device count as low-end: the stored answer is yes, and the frame hook hands back
    // an empty subscription without calling its function. Call it before creating an animation
    // that should be affected.
    void lowDevice() {
        DeviceInfo::platform().loadLowDevice = [] { return std::optional<bool>(true); };
        DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) {
            return vexel::Subscription();
        };
        DeviceInfo::instance().checkDeviceForLow();
    }
    std::shared_ptr<BaseAnimal> animal(const std::string& name, const Json& layout, bool loop = true) {
        return onStage(std::make_shared<BaseAnimal>(L(layout), name, loop));
    }
    static std::shared_ptr<const Json> L(const Json& j) { return std::make_shared<const Json>(j); }
};

TEST_F(AnimalTest, SingleFrameAnimationRedrawsAndFinishesEveryFrame) {
    pictures["WING"] = "gui";
    auto a = animal("BIRD_SOVA_1", layoutOf(1, {{at("WING", 4, 5)}}));
    int finished = 0;
    a->finishAnimaton = [&] { ++finished; };
    frame(3);
    // With a single frame, a pass is also the end of a round, so three passes finish three times.
    // The part is reused, so there is still one child.
    EXPECT_EQ(finished, 3);
    ASSERT_EQ(a->numChildren(), 1);
    EXPECT_TRUE(a->getChildAt(0)->visible());
}

TEST_F(AnimalTest, PartsSkippingAFrameStayAndPartsOfFrameOneAreHidden) {
    pictures["GAP"] = "gui";
    pictures["FIRST"] = "gui";
    pictures["BODY"] = "gui";
    // GAP is in frames 1 and 3, FIRST in frame 1 only, BODY in all four. GAP's x equals its frame
    // number, which shows when it was last placed.
    auto a = animal("BIRD_SOVA_1", layoutOf(4, {{at("GAP", 1), at("FIRST"), at("BODY")},
                                                {at("BODY")},
                                                {at("GAP", 3), at("BODY")},
                                                {at("BODY")}}));
    frame();  // frame 1
    frame();  // frame 2
    auto gap = a->getChildByName("GAP");
    auto first = a->getChildByName("FIRST");
    // Frame 2 lists neither part. GAP, which comes back in frame 3, stays visible where frame 1
    // put it, while FIRST is hidden.
    EXPECT_TRUE(gap->visible());
    EXPECT_EQ(gap->x(), 1);
    EXPECT_FALSE(first->visible());
    frame();  // frame 3
    EXPECT_EQ(gap->x(), 3);
    // A higher child index is drawn later and so lies on top; the layout lists parts from top to
    // bottom.
    EXPECT_GT(a->getChildIndex(gap.get()),
              a->getChildIndex(a->getChildByName("BODY").get()));  // first listed on top
}

TEST_F(AnimalTest, LowDeviceFreezesDecorationsButNotTheSmallBirds) {
    lowDevice();
    pictures["WING"] = "gui";
    // The x of WING equals the frame number, so its position tells which frame is drawn.
    Json layout = layoutOf(3, {{at("WING", 1)}, {at("WING", 2)}, {at("WING", 3)}});
    auto owl = animal("BIRD_SMALL_OWL", layout);
    auto sova = animal("BIRD_SOVA_3", layout);
    EXPECT_TRUE(owl->isPlaying());
    EXPECT_FALSE(sova->isPlaying());
    EXPECT_EQ(sova->numChildren(), 0);  // nothing until its queued call runs
    frame(3);
    EXPECT_TRUE(sova->isFlattened());
    EXPECT_FALSE(sova->isLooping());
    EXPECT_EQ(sova->getChildByName("WING")->x(), 1);
    // Starting a frozen animation must have no effect: WING stays at frame 1's place after two
    // more frames.
    sova->startAnimation();
    frame(2);
    EXPECT_EQ(sova->getChildByName("WING")->x(), 1);
    EXPECT_EQ(owl->curFrame(), 3);  // 5 frames of 3: still going round
}

TEST_F(AnimalTest, AnimationDestroyedBeforeItsFreezeIsLeftAlone) {
    auto a = animal("BIRD_SOVA_3", layoutOf(2, {}), false);
    // Leaves the stage before a frame has run, so a freeze still waiting in the queue must do
    // nothing when its turn comes.
    a->removeFromParent();
    frame(2);
    EXPECT_FALSE(a->isFlattened());
    EXPECT_FALSE(a->hasData());
}

TEST_F(AnimalTest, StopAndStart) {
    auto a = animal("BIRD_SOVA_1", layoutOf(5, {}));
    frame(2);
    a->stopAnimation();
    frame(2);
    // Two passes led from 1 to 3, and the two after the stop added nothing.
    EXPECT_EQ(a->curFrame(), 3);
    a->startAnimation();
    // The second start must not register the animation twice. If it did, one pass would advance
    // two frames and end at 5 instead of 4.
    a->startAnimation();
    frame();
    EXPECT_EQ(a->curFrame(), 4);
}

TEST_F(AnimalTest, KeptAnimationContinuesWhereItStood) {
    pictures["WING"] = "gui";
    auto a = animal("BIRD_SOVA_1", layoutOf(5, same(5, {at("WING")})));
    // With this flag off, leaving the stage keeps the layout data, parts and frame. With it on, as
    // set further down, removal drops data and children for good.
    a->isMustRemove = false;
    frame(2);
    a->removeFromParent();
    // Frames that pass while the animation is off the stage must not advance it.
    frame(3);
    stage->addChild(a);
    EXPECT_EQ(a->curFrame(), 3);
    EXPECT_EQ(a->numChildren(), 1);
    a->isMustRemove = true;
    a->removeFromParent();
    EXPECT_FALSE(a->hasData());
    EXPECT_EQ(a->numChildren(), 0);
}

TEST_F(AnimalTest, MalformedAnimationIsInert) {
    // The layout promises two frames but has neither states nor frame data. It must be refused as
    // a whole, without failing when frames run.
    auto a = animal("BIRD_SOVA_1", Json{{"info", {{"totalF", 2}}}});
    frame(2);
    EXPECT_FALSE(a->hasData());
    EXPECT_FALSE(a->isPlaying());
}

struct CreatorCase {
    const char* what;
    std::string name;
    bool animation;  // an animation object of the head exists
    double scaleX;
    // The layout name left after LEFT and any double-underscore number are taken out:
    // BIRD_FLAMINGO_1_LEFT__2 becomes BIRD_FLAMINGO_1.
    std::string animationName;
};

TEST_F(AnimalTest, CreatorMirrorsLeftNames) {
    // Only names without LEFT have a layout. The mirrored bird is the same animation with a scaleX
    // of -1.
    addLayout("BIRD_SMALL_PINK_1", layoutOf(2, {}));
    addLayout("BIRD_FLAMINGO_1", layoutOf(2, {}));
    const std::vector<CreatorCase> cases = {
        {"left in the middle", "BIRD_SMALL_PINK_LEFT_1", true, -1, "BIRD_SMALL_PINK_1"},
        {"left with a tail", "BIRD_FLAMINGO_1_LEFT__2", true, -1, "BIRD_FLAMINGO_1"},
        {"plain", "BIRD_FLAMINGO_1__3", true, 1, "BIRD_FLAMINGO_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto made = std::dynamic_pointer_cast<AllBirds>(AnimalsCreator::get(c.name));
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->init);
        EXPECT_EQ(made->instanceName(), c.animationName);
        EXPECT_EQ(made->scaleX(), c.scaleX);
    }
}

TEST_F(AnimalTest, CreatorFallsBackOnAStillBirdClip) {
    // A clip but no layout of this name, so the creator falls back on the clip. A name with
    // neither gives null.
    birdClips["BIRD_SMALL_RED"] = 6;
    EXPECT_FALSE(AnimalsCreator::get("BIRD_SMALL_NONE"));
    // The test accepts a range of frames, so it repeats the call. Six frames are numbered 0 to 5,
    // and frame 0 must not be picked while there are others.
    for (int i = 0; i < 20; ++i) {
        auto made =
            std::dynamic_pointer_cast<vexel::DisplayGroup>(AnimalsCreator::get("BIRD_SMALL_RED_LEFT"));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->scaleX(), -1);
        auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(made->getChildAt(0));
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->currentFrame(), 1);
        EXPECT_LE(clip->currentFrame(), 5);
        // Not being in the animator is what keeps the clip still on its chosen frame.
        EXPECT_FALSE(vexel::Animator::shared().contains(clip.get()));
    }
    birdClips["BIRD_SMALL_ONE"] = 1;
    auto one = std::dynamic_pointer_cast<vexel::DisplayGroup>(AnimalsCreator::get("BIRD_SMALL_ONE"));
    // With one frame there is nothing to choose from, so the clip has to stay on frame 0.
    EXPECT_EQ(std::dynamic_pointer_cast<vexel::FrameClip>(one->getChildAt(0))->currentFrame(), 0);
}

TEST_F(AnimalTest, ReelFactoryNames) {
    // Records the source a name was sent to, so the test can tell a refused name from one whose
    // source had nothing.
    std::vector<std::string> asked;
    auto& s = ScreenSources::get();
    s.getBlockAllColorDestroy = [&](const std::string& n) -> ScreenSources::NodePtr {
        asked.push_back("block:" + n);
        return clip(2);
    };
    s.getBird = [&](const std::string& n) -> ScreenSources::NodePtr {
        asked.push_back("bird:" + n);
        return clip(2);
    };
    s.getSugarDestroy = [&]() -> ScreenSources::NodePtr {
        asked.push_back("sugar");
        return clip(2);
    };
    struct Case {
        std::string name;
        bool found;
    };
    // Names are matched with their case, and known prefixes are not enough: RUN and FREE birds are
    // found but AFRAID is not, and neither is a purple block.
    for (const auto& c : std::vector<Case>{{"BLOCK_PINK_DESTROY", true},
                                           {"BIRD_SMALL_RUN_PINGUIN", true},
                                           {"BIRD_SMALL_FREE_OWL", true},
                                           {"NEW_BLOCK_SUGAR_DESTROY", true},
                                           {"BIRD_SMALL_AFRAID_OWL", false},
                                           {"bird_small_run_owl", false},
                                           {"BLOCK_PURPLE_DESTROY", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<bool>(ReelFactory::get(c.name)), c.found);
    }
    // Four entries for seven names: the three refused ones never reached a source. Blocks and
    // birds pass on their full name, while the sugar source takes none.
    EXPECT_EQ(asked, (std::vector<std::string>{"block:BLOCK_PINK_DESTROY", "bird:BIRD_SMALL_RUN_PINGUIN",
                                               "bird:BIRD_SMALL_FREE_OWL", "sugar"}));
}

TEST_F(AnimalTest, AnimationsNamingEachOtherDoNotNestWithoutEnd) {
    // The two layouts name each other, so building parts without a check would never end.
    addLayout("LOOP_A", layoutOf(1, {{at("LOOP_B")}}));
    addLayout("LOOP_B", layoutOf(1, {{at("LOOP_A")}}));
    auto a = onStage(std::make_shared<AllBirds>("LOOP_A"));
    frame(6);
    ASSERT_EQ(a->numChildren(), 1);
    // The first child is a group that holds the nested animation, hence the two steps down.
    auto b = std::dynamic_pointer_cast<AllBirds>(
        std::dynamic_pointer_cast<vexel::DisplayGroup>(a->getChildAt(0))->getChildAt(0));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->numChildren(), 0);  // LOOP_A inside LOOP_B is left out
}

TEST_F(AnimalTest, AlwaysAnimatedNamesMatchWhole) {
    EXPECT_TRUE(BaseAnimal::isAlwaysAnimated("BIRD_SMALL_FREE_PINGUIN"));
    EXPECT_TRUE(BaseAnimal::isAlwaysAnimated("BIRD_SMALL_AFRAID_STRAUS"));
    // A number after the double underscore makes it a different name here, although BIRD_SMALL_OWL
    // itself keeps playing on a low-end device.
    EXPECT_FALSE(BaseAnimal::isAlwaysAnimated("BIRD_SMALL_OWL__1"));
    EXPECT_FALSE(BaseAnimal::isAlwaysAnimated("BIRD_SMALL_PINK_1"));
}

}  // namespace
}  // namespace nestora::test
