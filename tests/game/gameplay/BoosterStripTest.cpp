// The code-built booster strip: its buttons and their looks, taps, drags, arrows, ends and snaps.

#include <gtest/gtest.h>

#include "game/AssetLib.h"
#include "game/figures/Userlevels.h"
#include "game/gameplay/BoostersBlock.h"
#include "game/gui/dialogs/boosterPanel/BoosterStripSlot.h"
#include "tests/game/gameplay/BoosterFixture.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/TextLabel.h"
#include "vexel/textures/TextureAtlas.h"

namespace nestora::test {
namespace {

class BoosterStripTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        // The strip's pictures, 40 x 40 each, in one GUI atlas.
        std::vector<std::string> names = {"GUI_BUSTER0001", "GUI_BUSTER0002", "GUI_BUSTER0003",
                                          "GUI_BUSTER0004", "GUI_BUSTER0005", "GUI_BUSTER0014"};
        // Six GUI names plus these eight bodies make 14 regions, so the page is 14 * 40 = 560 wide
        // and the last region starts at 13 * 40 = 520.
        for (int n = 1; n <= 8; ++n) names.push_back("BUSTER" + std::to_string(n) + "_BODY");
        auto page =
            vexel::Texture::fromPixels(vexel::PixelBuffer(40 * static_cast<int>(names.size()), 40), "page");
        auto atlas = std::make_shared<vexel::TextureAtlas>(page);
        for (size_t i = 0; i < names.size(); ++i) atlas->addRegion(names[i], {40.0 * i, 0, 40, 40});
        AssetLib::getAssetManager().addTextureAtlas("GUI_1_SD", atlas);
        AssetLib::updateAtlasCounts();
        Config::iam->setLoc(1);
        Config::iam->setLevel(10);
        // The outer key is the location and the inner one the level, matching the 1 and 10 set
        // just above. Only these four boosters are open there, which is why "nippers" can stand
        // for a locked one.
        Userlevels::setDataLevels({{"1", {{"10", {{"boosters", {"pick", "ball", "petard", "key"}}}}}}});
        moves = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CLICK_USER, [this](const GameEvent&) { ++clicks; });
    }
    // The click listener captures this fixture and is dropped first. The strip then leaves the
    // stage before the base class tears down.
    void TearDown() override {
        moves.reset();
        if (strip) strip->removeFromParent();
        strip.reset();
        BoosterTest::TearDown();
    }
    // A spacing of 0 asks for the strip's own default, 105. The move listener's handle is released
    // instead of stored, and the listener goes on filling movedTo, which is not cleared between
    // strips.
    std::shared_ptr<BoostersBlock> make(double spacing = 0) {
        strip = std::make_shared<BoostersBlock>(spacing);
        strip->setPosition(400, 500);
        stage->addChild(strip);
        strip
            ->addEventListener(BoostersBlock::MOVE,
                               [this](vexel::Event& e) { movedTo.push_back(e.data.data->value("x", 0.0)); })
            .release();
        return strip;
    }
    // Gives null when no button has the type, and the callers use the result unchecked, so the
    // name must be one from the strip's order.
    std::shared_ptr<BoosterButton> button(const std::string& type) const {
        for (const auto& b : strip->buttons())
            if (b->type() == type) return b;
        return nullptr;
    }
    /// A drag by `d` along the strip's axis, in one move, from a point inside its window.
    void drag(double d) {
        // The middle of a button the window shows.
        const auto& mask = *strip->clipContainer();
        const auto& scroll = *strip->scrollContainer();
        vexel::Point at{};
        // A button's place is shifted by the scroll offset before it is tested against the mask's
        // window. There is no break, so the last button inside the window wins.
        for (const auto& b : strip->buttons()) {
            const vexel::Point inMask{scroll.x() + b->x(), scroll.y() + b->y()};
            if (mask.clipRect()->contains(inMask.x, inMask.y)) at = mask.localToGlobal(inMask);
        }
        const double x = at.x, y = at.y;
        auto& touches = stage->touchProcessor();
        // The pause sets this press apart from any touch before it; the 16 ms further on separates
        // the press from the move.
        touches.advanceTime(500);
        touches.touchBegan(1, x, y);
        touches.advanceTime(16);
        // A portrait strip scrolls along x and any other along y, so the same signed distance
        // serves both layouts.
        const double dx = strip->portrait() ? d : 0, dy = strip->portrait() ? 0 : d;
        touches.touchMoved(1, x + dx, y + dy);
        touches.touchEnded(1, x + dx, y + dy);
    }
    void settle() {
        // The cap of 60 frames makes a scroll that never ends fail the checks after it instead of
        // hanging the run.
        for (int i = 0; i < 60 && strip->isScrolling(); ++i) frame();
    }
    /// A short tap at a stage point, half a second after the last touch.
    void tapAt(double x, double y) {
        auto& touches = stage->touchProcessor();
        touches.advanceTime(500);
        touches.touchBegan(1, x, y);
        touches.advanceTime(50);
        touches.touchEnded(1, x, y);
    }
    // Exact comparison: a label that is still partly faded counts as not shown.
    static bool plusShown(const BoosterButton& b) { return b.countLabel()->alpha() == 1; }

    std::shared_ptr<BoostersBlock> strip;
    std::vector<double> movedTo;
    int clicks = 0;
    vexel::Subscription moves;
};

TEST_F(BoosterStripTest, WithNoLevelTheStripIsAPortraitRowWhoseTapsCallNothing) {
    Config::isPortrait = false;
    make();
    EXPECT_EQ(strip->name(), "menu_buuster");
    EXPECT_TRUE(strip->portrait());
    EXPECT_DOUBLE_EQ(strip->spacing(), 105);
    ASSERT_EQ(strip->buttons().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(strip->buttons()[i]->name(), "booster" + std::to_string(i));
        EXPECT_EQ(strip->buttons()[i]->type(), BoostersBlock::boosterOrder[i]);
        EXPECT_DOUBLE_EQ(strip->buttons()[i]->x(), 108.0 * static_cast<double>(i)) << "105 + 3 a step";
    }
    EXPECT_EQ(strip->clipContainer()->name(), "mask");
    own("ball", 2);
    const vexel::Rect b = button("ball")->getBounds(stage.get());
    // The click is counted although no booster gets armed, even with two balls owned, because no
    // level is running.
    tapAt(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(BoosterStripTest, ButtonsShowCountsAndALockedBoosterShowsTheLock) {
    boosterField(noPairs(9));
    own("ball", 3);
    make();
    struct Case {
        std::string type;
        bool active;
        int frame;
        std::string count;
    };
    const std::vector<Case> cases = {
        {"ball", true, 1, "3"}, {"pick", true, 0, ""}, {"nippers", false, 2, ""}};
    // Background frames are 0 for open but not owned, 1 for owned and 2 for locked. The count
    // plate and the overlay are never shown together, and the overlay's texture is checked even
    // for "ball", where it is hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto b = button(c.type);
        EXPECT_EQ(b->isValidate(), c.active);
        EXPECT_EQ(b->background()->currentFrame(), c.frame);
        EXPECT_EQ(b->countLabel()->text(), c.count);
        EXPECT_EQ(b->overlay()->visible(), c.count.empty());
        EXPECT_EQ(b->countBackground()->visible(), !c.count.empty());
        auto overlay = std::dynamic_pointer_cast<vexel::ImageNode>(b->overlay());
        ASSERT_TRUE(overlay);
        auto atlas = AssetLib::getAssetManager().getTextureAtlas("GUI_1_SD");
        EXPECT_EQ(overlay->texture(), atlas->getTexture(c.active ? "GUI_BUSTER0004" : "GUI_BUSTER0014"));
    }
    // A count change of its own booster only.
    UserBoosters::deleteBoosterByName("ball", 3, false);
    EXPECT_EQ(button("ball")->countLabel()->text(), "");
    EXPECT_EQ(button("ball")->background()->currentFrame(), 0);
    own("pick", 1);
    EXPECT_EQ(button("pick")->countLabel()->text(), "1");
    EXPECT_EQ(button("pick")->background()->currentFrame(), 1);
    EXPECT_EQ(button("key")->countLabel()->text(), "");
}

TEST_F(BoosterStripTest, InALevelATapArmsTheBoosterOrOpensTheShopAndADragTapsNothing) {
    boosterField(noPairs(9));
    own("petard", 1);
    make();
    const vexel::Rect b = button("petard")->getBounds(stage.get());
    tapAt(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_TRUE(BoosterManager::activeBooster());
    EXPECT_EQ(BoosterManager::savedBooster(), "petard");
    // The petard armed by the tap has to be cleared, or the last check would find it instead of
    // the drag's result.
    BoosterManager::setSavedBooster(std::nullopt);
    frame(2);
    // A drag on the same button: the release that ends it taps nothing.
    auto& touches = stage->touchProcessor();
    touches.advanceTime(500);
    touches.touchBegan(1, b.x + 20, b.y + 20);
    touches.touchMoved(1, b.x + 30, b.y + 20);
    touches.touchEnded(1, b.x + 30, b.y + 20);
    EXPECT_FALSE(BoosterManager::activeBooster());
}

TEST_F(BoosterStripTest, AShortDragLandsOnTheFirstStopAndDragsPastTheEndsSnapToThem) {
    // Here start is the offset set before the drag, reached the offset after the first step, and
    // snapped the one at rest. A hidden of -1 means no button is hidden.
    struct Case {
        std::string what;
        bool level, portrait;
        double spacing, start, d, reached, snapped;
        int hidden;
    };
    // The release adds 50 in the drag's direction, then the ends clamp: 0 - 10 - 50 = -60, while
    // -300 - 40 - 50 = -390 stops at -315. The snap follows and may pass that limit, as -318 does.
    const std::vector<Case> cases = {
        {"10 px in portrait", false, true, 0, 0, -10, -60, -100, -1},
        {"10 px, a spacing of 90", false, true, 90, 0, -10, -60, -89, -1},
        {"past the start", false, true, 0, -100, 80, 0, 0, -1},
        {"past the end in portrait", false, true, 0, -300, -40, -315, -318, -1},
        {"10 px in landscape", true, false, 0, 0, -10, -60, -93, 0},
        {"past the end in landscape", true, false, 0, -250, -40, -275, -273, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Config::isPortrait = c.portrait;
        // The landscape cases need a running level, since without one the strip is a portrait row
        // whatever the config says.
        if (c.level) boosterField(noPairs(9));
        make(c.spacing);
        ASSERT_EQ(strip->portrait(), c.portrait);
        // Any scroll is stopped first so that it can't move the container away from the start
        // offset set next.
        strip->stopScroll();
        c.portrait ? strip->scrollContainer()->setX(c.start) : strip->scrollContainer()->setY(c.start);
        movedTo.clear();
        drag(c.d);
        frame(5);  // 0.15 s and a little
        EXPECT_NEAR(strip->position(), c.reached, 1e-6);
        EXPECT_EQ(movedTo.size(), 1u) << "\"move\" once the step ends";
        settle();
        EXPECT_NEAR(strip->position(), c.snapped, 1e-6);
        EXPECT_EQ(strip->hiddenIndex(), c.hidden);
        // With hidden at -1 no index matches, so all three labels must show.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(plusShown(*strip->buttons()[static_cast<size_t>(i)]), i != c.hidden) << i;
        strip->removeFromParent();
        strip.reset();
        Config::isPortrait = true;
    }
}

TEST_F(BoosterStripTest, TheArrowsScrollOneButtonWithAPressAndSeMaxPositionGoesToTheEnd) {
    make();
    auto right = std::make_shared<vexel::ColorQuad>(40, 40, 0x00FF00);
    // The strip reacts to a tap on a child of this name, even one added after it was built.
    right->setName("rig");
    right->setPosition(600, 0);
    strip->addChild(right);
    const vexel::Rect r = right->getBounds(stage.get());
    tapAt(r.x + 20, r.y + 20);
    frame(1);
    EXPECT_LT(right->scaleX(), 1) << "pressed";
    frame(5);
    ASSERT_EQ(movedTo.size(), 1u);
    EXPECT_NEAR(movedTo[0], -165, 1e-6) << "115 + 50";
    settle();
    EXPECT_DOUBLE_EQ(right->scaleX(), 1);
    EXPECT_NEAR(strip->position(), -318, 1e-6) << "the snap of -165 - 165";
    // -318 + 165 = -153 is what the move event reports; the strip then comes to rest at 0.
    strip->left();  // to -153, snapped as +12
    settle();
    EXPECT_NEAR(movedTo.back(), -153, 1e-6);
    EXPECT_NEAR(strip->position(), 0, 1e-6);
    strip->seMaxPosition();
    // Checked without advancing a frame, so the jump is immediate. It lands on the drag limit of
    // -315, not on the snapped -318.
    EXPECT_NEAR(strip->position(), -315, 1e-6);
}

TEST_F(BoosterStripTest, ADialogsStripInALandscapeLevelIsARowItsArrowsStep) {
    Config::isPortrait = false;
    boosterField(noPairs(9));
    auto holder = std::make_shared<vexel::DisplayGroup>();
    stage->addChild(holder);
    BoosterStripSlot slot;
    slot.onPartAdded(BoosterStripSlot::PART, holder.get());
    // Kept in the fixture's field so that settle() and the tear-down work on it. It has no move
    // listener, as make() did not build it.
    strip = slot.strip();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->portrait()) << "a row, whatever the screen";
    for (size_t i = 0; i < strip->buttons().size(); ++i)
        EXPECT_DOUBLE_EQ(strip->buttons()[i]->x(), 108.0 * static_cast<double>(i)) << "the row's full step";
    EXPECT_TRUE(slot.onArrow(BoosterStripSlot::ARROW_RIGHT));
    settle();
    EXPECT_NEAR(strip->position(), -318, 1e-6) << "one arrow step, snapped along the row";
    EXPECT_TRUE(slot.onArrow(BoosterStripSlot::ARROW_LEFT));
    settle();
    EXPECT_NEAR(strip->position(), 0, 1e-6);
    // A name that is not an arrow is reported as not handled.
    EXPECT_FALSE(slot.onArrow("BTN_CLOSE_BODY"));
    slot.remove();
    holder->removeFromParent();
    Config::isPortrait = true;
}

TEST_F(BoosterStripTest, TheStripGoesWithItsButtonsWhenTakenOffTheStage) {
    make();
    strip->removeFromParent();
    EXPECT_TRUE(strip->buttons().empty());
    EXPECT_FALSE(strip->scrollContainer());
    // Nothing is asserted afterwards: the test passes if the count change runs without reaching a
    // button that is gone.
    own("ball", 1);  // no button hears it any more
}

}  // namespace
}  // namespace nestora::test
