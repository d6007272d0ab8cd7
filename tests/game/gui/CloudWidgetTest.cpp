// The cloud widget of the in-level border, alone: its charge text, its two looks and its teardown.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

// Plays the widget with a real TuchaFunuy inside and an empty group as the angry cloud. Tests
// drive it through the bus with percent() and full() or by direct calls, then read the label and
// the parts back by name.
class CloudWidgetTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        pictures["TUCHA_ADD_PLASHKA2"] = "gui";
        texts["TEXT_TUCHA_READY"] = "Ready!";
        // 12 frames: the charging cloud rests on "pause1" (6), the charged one on "pause2" (12).
        std::vector<std::vector<Json>> frames;
        for (int f = 1; f <= 12; ++f) {
            // TUCHA_FUNNY is listed in all twelve frames, so when it is hidden in the charged look
            // the widget has done it, not the layout. The two charged parts exist from frame 7 on.
            std::vector<Json> parts = {at("TEXT_TUCHA", 0, 40), at("TUCHA_FUNNY", 0, -6)};
            if (f >= 7) parts.push_back(at("TUCHA_ANGRY", 0, -6));
            if (f >= 7) parts.push_back(at("TUCHA_ADD_PLASHKA2", 0, 40));
            frames.push_back(parts);
        }
        addLayout("TUCHA_INACTIVE", layoutOf(12, frames, {{"pause1", 6}, {"pause2", 12}}));
        addLayout("TUCHA_FUNNY", layoutOf(2, {}));
        // Supplies the nested clouds by name. Other names get null.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string&) -> NodePtr {
            if (name == "TUCHA_FUNNY") return std::make_shared<TuchaFunuy>();
            if (name == "TUCHA_ANGRY") return std::make_shared<vexel::DisplayGroup>();
            return nullptr;
        };
    }
    using NodePtr = std::shared_ptr<vexel::DisplayNode>;
    // Eight frames run past frame 6, so the widget has reached "pause1" and rests there when a
    // test receives it.
    std::shared_ptr<TuchaInActive> shown() {
        auto widget = onStage(std::make_shared<TuchaInActive>());
        frame(8);
        return widget;
    }
    static std::string text(const TuchaInActive& w) {
        auto p = w.part("TEXT_TUCHA");
        auto label = p ? std::dynamic_pointer_cast<vexel::TextLabel>(p->object()) : nullptr;
        return label ? label->text() : "<none>";
    }
    // A part that does not exist in the current frame counts as not visible.
    static bool visible(const TuchaInActive& w, const std::string& name) {
        auto p = w.part(name);
        return p && p->visible();
    }
    // Takes any JSON value, so that a test can also send something that is not a number.
    static void percent(const Json& value) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SET_PRACENT, false,
                                                                 Json{{"text", value}});
    }
    static void full() {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
    }
};

TEST_F(CloudWidgetTest, ItRestsOnPause1AtZeroAndFollowsTheCharge) {
    auto widget = shown();
    EXPECT_EQ(widget->curFrame(), 6);
    EXPECT_EQ(text(*widget), "0 %");
    EXPECT_TRUE(widget->isCharging());
    percent(40);
    EXPECT_EQ(text(*widget), "40 %");
    EXPECT_EQ(widget->chargePercent(), 40);
    // A value that is not a number leaves the last valid text in place.
    percent("not a number");
    EXPECT_EQ(text(*widget), "40 %");
}

TEST_F(CloudWidgetTest, FillingPassesThroughTheFinalNumberThenShowsTheReadyText) {
    auto widget = shown();
    std::vector<std::string> seen;
    // Subscribed after the widget, the watcher records the label during the dispatch itself. That
    // is the one moment to see "104 %", since full() replaces it with the ready text. The returned
    // subscription is kept for the length of the test.
    auto watch = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SET_PRACENT, [&](const GameEvent&) { seen.push_back(text(*widget)); });
    percent(104);
    full();
    EXPECT_EQ(seen, std::vector<std::string>{"104 %"});
    EXPECT_EQ(text(*widget), "Ready!");
}

TEST_F(CloudWidgetTest, TheChargedLookIgnoresPercentagesAndAStrikeReplaysTheEntranceAtZero) {
    auto widget = shown();
    auto funuy = std::dynamic_pointer_cast<TuchaFunuy>(widget->part("TUCHA_FUNNY")->object());
    ASSERT_TRUE(funuy);
    full();
    // full() only sends the event and charges nothing, so the inner cloud has to be switched off
    // by hand to match a real full charge.
    funuy->deactivate();  // as a full charge leaves it
    // The second switch to a look already set by the event, which must do no harm.
    widget->setAngry();
    frame(8);
    EXPECT_EQ(widget->curFrame(), 12);
    EXPECT_FALSE(widget->isCharging());
    EXPECT_TRUE(visible(*widget, "TUCHA_ANGRY"));
    EXPECT_TRUE(visible(*widget, "TUCHA_ADD_PLASHKA2"));
    EXPECT_FALSE(visible(*widget, "TUCHA_FUNNY"));
    percent(12);
    EXPECT_EQ(text(*widget), "Ready!") << "a charge while charged is ignored";
    widget->setTextTucha("plain text");
    EXPECT_EQ(text(*widget), "plain text");

    // The text returns to zero at once, while the look and the inner cloud wait for the entrance
    // to play from the start to frame 6. Until then the inner cloud stays inactive and collects no
    // charge.
    widget->setFanny();
    EXPECT_EQ(text(*widget), "0 %") << "before any new points";
    EXPECT_FALSE(funuy->isActive()) << "the charging cloud counts again once the entrance ends";
    frame(8);
    EXPECT_EQ(widget->curFrame(), 6);
    EXPECT_TRUE(visible(*widget, "TUCHA_FUNNY"));
    EXPECT_FALSE(visible(*widget, "TUCHA_ANGRY"));
    EXPECT_FALSE(visible(*widget, "TUCHA_ADD_PLASHKA2"));
    EXPECT_TRUE(funuy->isActive());
    percent(7);
    EXPECT_EQ(text(*widget), "7 %");
}

// toggleCancelZone does not flip a state: each call looks at the clouds again, then adds the zone
// or removes it. Repeating a call therefore changes nothing.
TEST_F(CloudWidgetTest, TheCancelZoneComesOnlyWhileNeitherCloudShows) {
    auto widget = shown();
    widget->setAngry();
    frame(8);
    widget->toggleCancelZone();
    EXPECT_FALSE(widget->dialog()->getChildByName(TuchaInActive::CANCEL_ZONE)) << "a cloud shows";
    // setAngry has already hidden the charging cloud, so hiding this one leaves neither visible.
    widget->part("TUCHA_ANGRY")->setVisible(false);
    widget->toggleCancelZone();
    widget->toggleCancelZone();
    int zones = 0;
    // Counted by hand, because a lookup by name would not reveal a second zone.
    for (const auto& child : widget->dialog()->children())
        if (child->name() == TuchaInActive::CANCEL_ZONE) ++zones;
    EXPECT_EQ(zones, 1);
    widget->part("TUCHA_ANGRY")->setVisible(true);
    widget->toggleCancelZone();
    EXPECT_FALSE(widget->dialog()->getChildByName(TuchaInActive::CANCEL_ZONE));
}

TEST_F(CloudWidgetTest, OffTheStageItStopsListening) {
    auto widget = shown();
    // The local pointer keeps the object alive after it leaves the stage, so its destroyed state
    // can still be read.
    widget->removeFromParent();
    EXPECT_TRUE(widget->isDestroyed());
    EXPECT_FALSE(VexelGlobalEventDispatcher::instance().hasEventListener(EngineEvents::SET_PRACENT));
    EXPECT_FALSE(VexelGlobalEventDispatcher::instance().hasEventListener(EngineEvents::SHOW_ANGRY_CLOUD));
    // Sent with no listener left; it just has to pass without trouble.
    percent(50);
}

}  // namespace
}  // namespace nestora::test
