/*
 * Drives tooltips with simulated pointer moves on a virtual clock and checks when they show, where
 * they sit, what they hold and when they are destroyed. A test registers the fixture's object with
 * Tooltip, moves the pointer with hoverAt, lets time pass with wait, and then looks at the result
 * through tip and shown. No real time is involved, so the delays can be tested closely. The
 * registry is shared by the whole program, so loops over cases delete their entry before the next
 * case registers the same object again.
 */
#include "game/gui/tooltip/Tooltip.h"

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

// Tooltips on the desktop layouts, with the display frames and the timers on one virtual clock.
class TooltipTest : public ScreenFixture {
protected:
    // The clock is installed before the frame loop is reset, and the stage handler is added after
    // it, as it must belong to the new loop. The Config flags are set afresh for each test because
    // some tests change them.
    void SetUp() override {
        ScreenFixture::SetUp();
        vexel::setClock(clock);
        vexel::FrameLoop::resetInstance();
        frames = vexel::FrameLoop::instance().addFrameHandler([this](double dt) { stage->advanceTime(dt); });
        Config::isMobile = false;
        Config::isSocialGUI = true;
        Config::vexelStage = stage;
        pictures["TOOLTIP_BODY"] = "gui";
        // Covers x 300 to 400 and y 300 to 340, so a hover at (320, 310) is on it and one at (700,
        // 700) is off it.
        object = std::make_shared<vexel::ColorQuad>(100, 40, 0x884422);
        object->setPosition(300, 300);
        stage->addChild(object);
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        // The handler uses the stage and this fixture, so it is dropped before the base tears
        // down.
        frames.reset();
        ScreenFixture::TearDown();
    }

    // Moves the frame loop on by virtual milliseconds, running the display frames that fall into
    // them.
    void wait(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }
    void hoverAt(double x, double y) { stage->touchProcessor().hover(0, x, y); }
    // Reads the first registry entry, which is enough because the tests register one object at a
    // time. Null when nothing is registered.
    std::shared_ptr<Tooltip> tip() {
        const auto& entries = Tooltip::registry();
        return entries.empty() ? nullptr : entries.front().toolTip;
    }
    // Shown means being a direct child of the stage. A hidden tooltip is still in the registry, so
    // tip() being non-null does not tell the two apart.
    bool shown() {
        auto t = tip();
        return t && t->parent() == stage.get();
    }

    std::shared_ptr<vexel::VirtualClock> clock = std::make_shared<vexel::VirtualClock>();
    vexel::Subscription frames;
    std::shared_ptr<vexel::ColorQuad> object;
};

// Each move restarts the delay of 250 ms. Moves at 0, 150 and 300 give 550, and a second move at
// 240, just before the first delay would end, puts it off to 490.
TEST_F(TooltipTest, ShowsAQuarterSecondAfterThePointerStopsOverTheObject) {
    struct Case {
        std::string what;
        std::vector<int64_t> hoverTimes;  // ms at which the pointer moves over the object
        int64_t shownBy;                  // the tooltip is up by then, not 40 ms before
    };
    const std::vector<Case> cases = {
        {"one hover", {0}, 250},
        {"a pointer that keeps moving", {0, 150, 300}, 550},
        {"a pause shorter than the delay", {0, 240}, 490},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
        int64_t now = 0;
        for (size_t i = 0; i < c.hoverTimes.size(); ++i) {
            // The hover times count from the start of the case, while wait takes a difference: 0,
            // 150, 300 becomes waits of 0, 150 and 150.
            wait(c.hoverTimes[i] - now);
            now = c.hoverTimes[i];
            // Shifts x by one each time, so every hover is a real move.
            hoverAt(320 + static_cast<double>(i), 310);
        }
        // Stops 40 ms before the due time. For the moving pointer that is 550 - 40 - 300 = 210
        // more, reaching 510.
        wait(c.shownBy - 40 - now);
        EXPECT_FALSE(shown());
        // Ends 34 ms after the due time, which leaves some slack for time passing in frames.
        wait(40 + 34);
        EXPECT_TRUE(shown());
        Tooltip::deleteToolTipByDisplayObject(object.get());
    }
}

// The tooltip takes the pointer's x and sits 50 below it, or 25 for one line: from y 310 that is
// 360 or 335. The second hover is checked without a wait, as the delay applies to showing and not
// to following.
TEST_F(TooltipTest, FollowsThePointerBelowItAndHalfAsFarForOneLine) {
    for (bool oneLine : {false, true}) {
        SCOPED_TRACE(oneLine ? "one line" : "two lines");
        Tooltip::addToolTipOnDisplayObject(object, "Title", "Text", oneLine);
        hoverAt(320, 310);
        wait(300);
        ASSERT_TRUE(shown());
        const double distance = oneLine ? 25 : 50;
        EXPECT_DOUBLE_EQ(tip()->x(), 320);
        EXPECT_DOUBLE_EQ(tip()->y(), 310 + distance);
        hoverAt(340, 320);  // a tooltip already shown follows at once
        EXPECT_DOUBLE_EQ(tip()->x(), 340);
        EXPECT_DOUBLE_EQ(tip()->y(), 320 + distance);
        Tooltip::deleteToolTipByDisplayObject(object.get());
    }
}

// Whatever hides the tooltip, its registry entry stays, and the next hover has to wait the full
// delay again.
TEST_F(TooltipTest, AnyOtherTouchOrAShownDialogHidesIt) {
    struct Case {
        std::string what;
        std::function<void(TooltipTest&)> act;
    };
    // Taken by reference, as the press and the leave have to act on the stage's own processor.
    auto& touches = stage->touchProcessor();
    const std::vector<Case> cases = {
        {"a press on the object", [&touches](TooltipTest&) { touches.touchBegan(1, 320, 310); }},
        {"the pointer leaves", [&touches](TooltipTest&) { touches.hover(0, 700, 700); }},
        {"a dialog shows",
         [](TooltipTest&) {
             VexelGlobalEventDispatcher::instance().dispatchEventWith(
                 EngineEvents::DIALOG_SHOW, false, nlohmann::json{{"dialogKey", "MENU_X"}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
        hoverAt(320, 310);
        wait(300);
        ASSERT_TRUE(shown());
        c.act(*this);
        EXPECT_FALSE(shown());
        EXPECT_FALSE(tip()->isDestroyed()) << "hidden, not destroyed";
        // Ends touch 1 of the press case, so it is not still down for the next hover; the other
        // cases never began one.
        stage->touchProcessor().touchEnded(1, 320, 310);
        // It shows again after the next still hover.
        hoverAt(321, 311);
        // 200 ms after the new hover is still too early and 300 ms is enough, so the delay started
        // over and nothing was left from the first show.
        wait(200);
        EXPECT_FALSE(shown());
        wait(100);
        EXPECT_TRUE(shown());
        Tooltip::deleteToolTipByDisplayObject(object.get());
    }
}

// The press comes 50 ms before the tooltip is due. Waiting to 700 ms in all shows that the pending
// show is dropped, not just put off.
TEST_F(TooltipTest, PressCancelsAPendingShow) {
    Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
    hoverAt(320, 310);
    wait(200);
    stage->touchProcessor().touchBegan(1, 320, 310);
    wait(500);
    EXPECT_FALSE(shown());
}

// Sideways the tooltip keeps 10 from the screen's edge. Near the bottom it goes above the object
// instead of below the pointer: with the object at 960 it sits at 960 - 50 = 910. The one-line
// case also shows the fraction being cut, since 980.6 gives 980 - 25 = 955 where rounding would
// give 956.
TEST_F(TooltipTest, StaysInsideTheScreen) {
    struct Case {
        std::string what;
        double objectX, objectY, pointerX, pointerY;
        bool oneLine;
        // Receives the bounds in stage coordinates besides the tooltip, because the side limits
        // apply to its outer edges and not to its x.
        std::function<void(const vexel::Rect& bounds, const Tooltip& tip)> check;
    };
    const std::vector<Case> cases = {
        {"near the right edge", 660, 300, 750, 310, false,
         [](const vexel::Rect& b, const Tooltip&) { EXPECT_NEAR(b.x + b.width, 768 - 10, 1e-6); }},
        {"near the left edge", 0, 300, 5, 310, false,
         [](const vexel::Rect& b, const Tooltip&) { EXPECT_NEAR(b.x, 10, 1e-6); }},
        {"near the bottom: above the object", 300, 960, 320, 990, false,
         [](const vexel::Rect&, const Tooltip& t) { EXPECT_DOUBLE_EQ(t.y(), 960 - 50); }},
        {"near the bottom, one line", 300, 980.6, 320, 1000, true,
         [](const vexel::Rect&, const Tooltip& t) { EXPECT_DOUBLE_EQ(t.y(), 980 - 25); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Moved before registering; each pointer position of the table lies on the object at its
        // new place.
        object->setPosition(c.objectX, c.objectY);
        Tooltip::addToolTipOnDisplayObject(object, "Title", "Text", c.oneLine);
        hoverAt(c.pointerX, c.pointerY);
        wait(300);
        ASSERT_TRUE(shown());
        c.check(tip()->getBounds(stage.get()), *tip());
        Tooltip::deleteToolTipByDisplayObject(object.get());
    }
}

// Taking the object off the stage hides the tooltip at once but destroys it only after a second
// away.
TEST_F(TooltipTest, ObjectAwayForLessThanASecondKeepsItsTooltip) {
    Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
    hoverAt(320, 310);
    wait(300);
    auto first = tip();
    stage->removeChild(object.get());
    EXPECT_FALSE(shown());
    wait(900);
    stage->addChild(object);
    // Reaches 1400 ms after the removal, so a removal timer that the object's return had not
    // cancelled would have fired by now.
    wait(500);
    ASSERT_EQ(Tooltip::registry().size(), 1u);
    EXPECT_EQ(tip(), first);
    EXPECT_FALSE(first->isDestroyed());

    stage->removeChild(object.get());
    // Second absence: the entry is still there at 900 ms and gone at 1100 ms, on either side of
    // the one-second limit.
    wait(900);
    EXPECT_EQ(Tooltip::registry().size(), 1u);
    wait(200);
    EXPECT_TRUE(Tooltip::registry().empty()) << "away for a second: the entry goes";
    EXPECT_TRUE(first->isDestroyed());
}

// One object has at most one entry. The old tooltip is destroyed on replacement, and holding it in
// `old` lets its state be read afterwards.
TEST_F(TooltipTest, RegisteringAgainReplacesTheOldTooltip) {
    Tooltip::addToolTipOnDisplayObject(object, "Old", "Text");
    auto old = tip();
    Tooltip::addToolTipOnDisplayObject(object, "New", "Text");
    ASSERT_EQ(Tooltip::registry().size(), 1u);
    EXPECT_TRUE(old->isDestroyed());
    EXPECT_EQ(tip()->title(), "New");
    EXPECT_EQ(Tooltip::registry().front().tipTitle, "New");
    Tooltip::deleteToolTipByDisplayObject(object.get());
    EXPECT_TRUE(Tooltip::registry().empty());
    Tooltip::deleteToolTipByDisplayObject(object.get());  // nothing left: nothing happens
}

// The body takes the smaller of its own width and the needed 50: 300 shrinks to 50, while 40 stays
// 40 and is not stretched.
TEST_F(TooltipTest, TitleAndTextFillTheirPartsAndTheBodyOnlyNarrows) {
    struct Case {
        double bodyWidth;
        double expected;  // labels without a font measure 0: the needed width is the minimum, 50
    };
    for (const Case& c : {Case{300, 50}, Case{40, 40}}) {
        SCOPED_TRACE(c.bodyWidth);
        // The width is captured by value because the hook stays installed after this pass of the
        // loop. Null for other names still leaves the two text parts present, as the assertion
        // further down requires.
        ScreenSources::get().getDialogElement =
            [w = c.bodyWidth](const std::string& name) -> ScreenSources::NodePtr {
            if (name != "TOOLTIP_BODY") return nullptr;
            return std::make_shared<vexel::ColorQuad>(w, 60, 0x222222);
        };
        Tooltip::addToolTipOnDisplayObject(object, "Title", "Body text");
        hoverAt(320, 310);
        wait(300);
        auto t = tip();
        ASSERT_TRUE(t->part("TEXT_TOOLTIPNAME") && t->part("TEXT_TOOLTIPFIELD") && t->part("TOOLTIP_BODY"));
        auto name = std::dynamic_pointer_cast<vexel::TextLabel>(t->part("TEXT_TOOLTIPNAME")->object());
        auto field = std::dynamic_pointer_cast<vexel::TextLabel>(t->part("TEXT_TOOLTIPFIELD")->object());
        ASSERT_TRUE(name && field);
        EXPECT_EQ(name->text(), "Title");
        EXPECT_EQ(field->text(), "Body text");
        EXPECT_DOUBLE_EQ(t->part("TOOLTIP_BODY")->object()->width(), c.expected);
        Tooltip::deleteToolTipByDisplayObject(object.get());
    }
}

// The separating space is added even when the text is empty, which gives "Title " with a trailing
// space.
TEST_F(TooltipTest, OneLineTooltipShowsTitleSpaceAndTextInOneLabel) {
    for (const auto& [text, shownText] :
         std::vector<std::pair<std::string, std::string>>{{"Text", "Title Text"}, {"", "Title "}}) {
        SCOPED_TRACE(shownText);
        Tooltip::addToolTipOnDisplayObject(object, "Title", text, true);
        hoverAt(320, 310);
        wait(300);
        auto t = tip();
        ASSERT_TRUE(t->oneLineLabel());
        EXPECT_EQ(t->oneLineLabel()->text(), shownText);
        // The label sits in the tooltip's inner container, in place of the three usual parts.
        EXPECT_EQ(t->oneLineLabel()->parent(), t->dialog().get());
        for (const char* part : {"TEXT_TOOLTIPNAME", "TEXT_TOOLTIPFIELD", "TOOLTIP_BODY"})
            EXPECT_FALSE(t->part(part)) << part << " is replaced by the label";
        Tooltip::deleteToolTipByDisplayObject(object.get());
    }
}

// Two different refusals: on mobile no entry is made and deleting is harmless, while without the
// social GUI an entry exists but its tooltip is never built. The wait of 500 ms is twice the
// normal delay.
TEST_F(TooltipTest, MobileRegistersNothingAndPhoneLayoutsShowNothing) {
    Config::isMobile = true;
    Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
    EXPECT_TRUE(Tooltip::registry().empty());
    Tooltip::deleteToolTipByDisplayObject(object.get());

    Config::isMobile = false;
    Config::isSocialGUI = false;
    Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
    ASSERT_EQ(Tooltip::registry().size(), 1u);
    EXPECT_FALSE(tip()->built());
    hoverAt(320, 310);
    wait(500);
    EXPECT_FALSE(shown());
}

// The baseline already includes the fixture's stage and object, so the count has to return to it
// exactly.
TEST_F(TooltipTest, DestroyedTooltipLeavesNothingBehind) {
    const auto before = vexel::DisplayNode::liveCount();
    Tooltip::addToolTipOnDisplayObject(object, "Title", "Text");
    hoverAt(320, 310);
    wait(300);
    ASSERT_TRUE(shown());
    auto t = tip();
    Tooltip::deleteToolTipByDisplayObject(object.get());
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_TRUE(t->isDestroyed());
    // This test's own reference would keep the tooltip alive and counted, so it goes before the
    // final count.
    t.reset();
    wait(100);
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
}

}  // namespace
}  // namespace nestora::test
