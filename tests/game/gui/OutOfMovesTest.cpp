// The out-of-moves offer: what its goal rows say, its countdown on the game's clock, buying
// with and without enough coins, the coin shop and the background holding the countdown, and
// the taps that refuse and those that change nothing.

#include <gtest/gtest.h>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/figures/levels/GreenLevel.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/OutOfMoves.h"
#include "game/gui/dialogs/elements/TargetColor.h"
#include "game/net/Connection.h"
#include "tests/game/gui/FlowDialogsFixture.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"

namespace nestora::test {
namespace {

// Coins asked for the extra moves. The tests derive their balances from it: 300 leaves 240, and
// PRICE - 1 is one coin short.
constexpr int PRICE = 60;
// Frames of the clock clip, numbered 0 to 11, so a clock still on its first frame has 11 left to
// step over.
constexpr int CLOCK_FRAMES = 12;

// Opens the real offer on a stage driven by the frame loop, so the countdown, the closings and the
// events run in the order the game would give them.
class OutOfMovesTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        // Runs at most one queued function per frame and then advances the stage, so work put off
        // to the next frame is done before that frame is played.
        frames = vexel::FrameLoop::instance().addFrameHandler([this](double dt) {
            if (!frameQueue.empty()) {
                // Taken out of the queue before it is called, because it may queue another
                // function, and growing the vector would move the one being run.
                auto fn = std::move(frameQueue.front());
                frameQueue.erase(frameQueue.begin());
                fn();
            }
            stage->advanceTime(dt);
        });
        BalanceData::moves_price = PRICE;
        Config::buy_steps_count = 5;
        // Assigns the whole table, dropping any texts set before, so the labels can show only
        // these strings.
        texts = {{"TEXT_SAVE_PETS_3", "Scored {0} pts"},
                 {"TEXT_SAVE_PETS_4", "All {0} saved"},
                 {"TEXT_SAVE_PETS_4_ONE", "{0} saved"},
                 {"TEXT_SAVE_PETS_5", "Cleared {0}%"},
                 {"TEXT_YOU_DIDNT_1", "Not saved: {0} eggs"},
                 {"TEXT_YOU_DIDNT_2", "Short of {0} pts"},
                 {"TEXT_YOU_DIDNT_3", "Not {0}%"},
                 {"TEXT_YOU_DIDNT_4", "Missing {0} eggs"},
                 {"TEXT_YOU_DIDNT_4_ONE", "Missing {0} egg"},
                 {"TEXT_TARGET__1", "own goal"},
                 {"TEXT_BUY_MORE_MOVES", "Buy {0} moves"}};
        // The answers at the bottom, the title at the top, the goal rows between; the body
        // behind everything.
        layouts["MENU_YOU_ARE_OUT_OF_MOVES_V"] = layouts["MENU_YOU_ARE_OUT_OF_MOVES_H"] =
            placed({{"BTN_BLUE", -120, 250},
                    {"BTN_PINK", 120, 250},
                    {"TEXT_TIMER", 50, -180},
                    {"TIMER", -80, -180},
                    {"TEXT_TARGET__1", 0, -70},
                    {"TEXT_TARGET__2", 0, 20},
                    {"TEXT_BUY_MORE_MOVES", 0, 130},
                    {"TARGET_RED", 196, -70},
                    {"TARGET_GREEN", 196, 20},
                    {"ICON_TARGET__1", -190, -70},
                    {"ICON_TARGET__2", -190, 20},
                    {"JEL_TITLE_SUBSTRATE", 0, -290}});
        for (const char* mark : {"TARGET_GREEN", "TARGET_RED"}) layoutWith(mark, {}, 2, Json{{"finish", 2}});
        auto& s = ScreenSources::get();
        // Keeps the hook found here and hands it the names not treated below. Calling
        // s.getDialogElement from inside the new hook would call itself without end.
        auto fallback = s.getDialogElement;
        s.getDialogElement = [fallback](const std::string& name) -> ScreenSources::NodePtr {
            // A plain clip takes the place of the clock, so tests can read and set its current
            // frame.
            if (name == "TIMER") return clip(CLOCK_FRAMES);
            if (name == "JEL_TITLE_SUBSTRATE") return std::make_shared<vexel::ColorQuad>(300, 60, 0xFF9900);
            return fallback(name);
        };
        // Enough for one purchase; tests about a lack of coins set their own amount.
        Config::iam->setMoney(300);
        // Recording has to be on before an offer opens, because results() reads from what was
        // noted.
        record({EngineEvents::BUY_MOVES_RESULT});
    }
    void TearDown() override {
        // The handler uses stage and frameQueue, so it is dropped before the base tears its own
        // state down.
        frames.reset();
        FlowDialogsFixture::TearDown();
    }

    struct Placed {
        const char* name;
        double x, y;
    };
    /// Four frames ("pause" at 2, "finish" at 3) with the parts at those places.
    static std::shared_ptr<const Json> placed(const std::vector<Placed>& parts) {
        Json data = Json::object();
        // Frame keys are strings counted from "1", and every frame lists the same parts, so
        // nothing moves or disappears while the offer opens and closes.
        for (int f = 1; f <= 4; ++f) {
            Json list = Json::array();
            for (const auto& p : parts)
                list.push_back(Json{{p.name, {{"X", p.x}, {"Y", p.y}, {"XS", 100}, {"YS", 100}, {"R", 0}}}});
            data[std::to_string(f)] = list;
        }
        return std::make_shared<const Json>(
            Json{{"info", {{"totalF", 4}, {"states", Json::array({{{"pause", 2}, {"finish", 3}}})}}},
                 {"data", data}});
    }

    // Counts frames, whatever time they take; used to let an opening, a closing or queued work
    // play out.
    void loopFrames(int count) {
        for (int i = 0; i < count; ++i) vexel::FrameLoop::instance().stepFrame();
    }
    // Moves the loop's clock by game time without waiting, which is how the tests run the
    // countdown.
    void loopMs(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }

    /// A blue level of five eggs that ended with 1500 points (one star at 1000).
    std::shared_ptr<LevelInfo> blueEnd(int saved = 3) {
        auto info = LevelInfo::create({{"type", "blue"},
                                       {"eggsCount", 5},
                                       {"steps", 10},
                                       {"height", 9},
                                       {"starPoints", {3000, 2000, 1000}}});
        // The cast to a reference throws if the level does not save eggs, so a wrong level type
        // fails here and not later in the dialog.
        dynamic_cast<ISaveEgg&>(*info).setEggsSaveCount(saved);
        info->realPoints = 1500;
        return info;
    }

    /// Opens the offer as the level screen does and lets the opening reach "pause".
    std::shared_ptr<OutOfMoves> open(std::shared_ptr<LevelInfo> info = nullptr, int framesToRun = 3) {
        auto r = std::make_shared<DialogData>();
        r->levelInfo = info ? info : blueEnd();
        DisplayManager::openDialog(DisplayManager::SHOW_OUT_OF_MOVES, r);
        // Finds the offer in the list of open dialogs. The result may be null, so tests that
        // depend on it assert it first.
        auto offer = listed<OutOfMoves>();
        loopFrames(framesToRun);
        return offer;
    }

    // The answers announced so far, oldest first: true for a purchase, false for a refusal. An
    // event without isBuy also reads as false.
    std::vector<bool> results() const {
        std::vector<bool> out;
        for (const auto& d : sent(EngineEvents::BUY_MOVES_RESULT)) out.push_back(d.value("isBuy", false));
        return out;
    }

    std::string timer(const OutOfMoves& offer) const { return labelText(offer, "TEXT_TIMER"); }

    // Holds the frame handler's subscription; letting go of it stops the stage from being
    // advanced.
    vexel::Subscription frames;
};

// ----- the goal rows

struct GoalRow {
    // Also becomes the last part of the test's name, so it must be unique among the rows and made
    // of letters, digits or underscores.
    const char* name;
    nlohmann::json level;
    int saved;             // eggs saved (egg levels)
    int cleared;           // blocks cleared of 100 (percent levels)
    int points;            // the level's points (one star at 1000)
    const char* goalText;  // TEXT_TARGET__1 as shown
    bool goalMet;
    bool pointsMet;
};

// Found by GoogleTest through the type's namespace; without it a failing row would be printed as
// raw bytes.
void PrintTo(const GoalRow& c, std::ostream* os) {
    *os << c.name;
}

class OutOfMovesGoals : public OutOfMovesTest, public ::testing::WithParamInterface<GoalRow> {};

TEST_P(OutOfMovesGoals, TellTheFirstGoalAndThePointsWithTheirMarks) {
    const GoalRow& c = GetParam();
    nlohmann::json level = c.level;
    level["starPoints"] = {3000, 2000, 1000};
    level["height"] = 9;
    auto info = LevelInfo::create(level);
    // Each kind of level takes its progress from a different field of the row. The golden level
    // matches neither cast, so it has no first goal to fill in.
    if (auto* eggs = dynamic_cast<ISaveEgg*>(info.get())) eggs->setEggsSaveCount(c.saved);
    if (auto* green = dynamic_cast<GreenLevel*>(info.get())) {
        // With 100 blocks in all, the cleared count is the percentage itself.
        green->blocksCount = 100;
        green->blocksDeleteCount = c.cleared;
    }
    info->realPoints = c.points;
    // Asked of the level alone, before any dialog exists, so a wrong verdict can be told from a
    // wrong label.
    EXPECT_EQ(OutOfMoves::firstGoal(*info).met, c.goalMet);
    auto offer = open(info);
    ASSERT_TRUE(offer);
    EXPECT_EQ(labelText(*offer, "TEXT_TARGET__1"), c.goalText);
    // The limit is the lowest star, 1000, and reaching it exactly counts. With 999 points the
    // label still names the limit and not the one point missing.
    EXPECT_EQ(labelText(*offer, "TEXT_TARGET__2"), c.pointsMet ? "Scored 1 000 pts" : "Short of 1 000 pts");
    auto goalMark = std::dynamic_pointer_cast<TargetColor>(offer->part("TARGET_RED")->object());
    auto pointsMark = std::dynamic_pointer_cast<TargetColor>(offer->part("TARGET_GREEN")->object());
    // The part names tell the place, not the colour shown: TARGET_RED stands in the goal's row and
    // turns to the green layout once the goal is met, while TARGET_GREEN stands in the points' row
    // and turns red when they fall short.
    EXPECT_EQ(goalMark != nullptr && goalMark->layoutKey == "TARGET_GREEN", c.goalMet) << "the goal's mark";
    EXPECT_EQ(pointsMark != nullptr && pointsMark->layoutKey == "TARGET_RED", !c.pointsMet)
        << "the points' mark";
}

// The rows sit on the borders. 60 of 60 percent is met and 59 is not. With eggs, 5 - 4 = 1 missing
// takes the singular text, 2 and 3 missing take the plural, and 7 - 2 = 5 missing switches to the
// text naming the total, 7.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutOfMovesGoals,
    ::testing::Values(
        GoalRow{"percentReached",
                {{"type", "green"}, {"blocksPercent", 60}},
                0,
                60,
                1000,
                "Cleared 60 %",
                true,
                true},
        GoalRow{
            "percentShort", {{"type", "green"}, {"blocksPercent", 60}}, 0, 59, 999, "Not 60 %", false, false},
        GoalRow{"allEggsSaved",
                {{"type", "blue"}, {"eggsCount", 5}, {"steps", 9}},
                5,
                0,
                0,
                "All 5 saved",
                true,
                false},
        GoalRow{"theOneEggSaved",
                {{"type", "blue"}, {"eggsCount", 1}, {"steps", 9}},
                1,
                0,
                2000,
                " 1 saved",
                true,
                true},
        GoalRow{"oneMissing",
                {{"type", "blue"}, {"eggsCount", 5}, {"steps", 9}},
                4,
                0,
                0,
                "Missing 1 egg",
                false,
                false},
        GoalRow{"twoMissing",
                {{"type", "blue"}, {"eggsCount", 5}, {"steps", 9}},
                3,
                0,
                0,
                "Missing 2 eggs",
                false,
                false},
        GoalRow{"threeMissing",
                {{"type", "blue"}, {"eggsCount", 5}, {"steps", 9}},
                2,
                0,
                0,
                "Missing 3 eggs",
                false,
                false},
        GoalRow{"fiveMissingNamesTheTotal",
                {{"type", "blue"}, {"eggsCount", 7}, {"steps", 9}},
                2,
                0,
                0,
                "Not saved: 7 eggs",
                false,
                false},
        GoalRow{"neitherKeepsItsOwnLabel",
                {{"type", "golden"}, {"steps", 9}},
                0,
                0,
                1000,
                "own goal",
                false,
                true}),
    [](const ::testing::TestParamInfo<GoalRow>& p) { return std::string(p.param.name); });

// ----- the countdown

TEST_F(OutOfMovesTest, LeftAloneItCountsDownToZeroAndRefusesOnce) {
    // The countdown starts once the opening has reached "pause", and it starts from ten seconds.
    auto offer = open();
    ASSERT_TRUE(offer && offer->hasCountdown());
    EXPECT_EQ(timer(*offer), "00:10");
    EXPECT_NE(std::find(played.begin(), played.end(), "timer_1"), played.end());
    loopMs(4000);
    EXPECT_EQ(timer(*offer), "00:06");
    loopMs(6000);
    EXPECT_EQ(timer(*offer), "00:00");
    // Reaching zero only begins the closing; the refusal is announced after these frames have
    // played it.
    loopFrames(5);
    EXPECT_EQ(results(), std::vector<bool>{false});
    EXPECT_FALSE(listed<OutOfMoves>());
    EXPECT_EQ(Config::iam->money(), 300) << "nothing was paid";
    // Three more seconds would bring a second event if the countdown were still running after the
    // offer had closed.
    loopMs(3000);
    EXPECT_EQ(results().size(), 1u) << "announced once";
}

TEST_F(OutOfMovesTest, BuyingWithThePricePaysItAndAnnouncesTrueAfterTheClosing) {
    auto offer = open();
    offer->onTouchHeader("BTN_PINK");
    // The price is taken at the tap, 300 - 60 = 240, while the announcement waits for the closing.
    EXPECT_EQ(Config::iam->money(), 300 - PRICE);
    EXPECT_TRUE(results().empty()) << "not before the closing has played";
    loopFrames(4);
    EXPECT_EQ(results(), std::vector<bool>{true});
    EXPECT_FALSE(offer->countdownRunning());
}

TEST_F(OutOfMovesTest, ShortOfCoinsTheShopHoldsTheCountdownWhichGoesOnFromItsSecond) {
    // One coin short, the smallest lack that must open the shop instead of buying.
    Config::iam->setMoney(PRICE - 1);
    auto offer = open();
    loopMs(3000);
    ASSERT_EQ(timer(*offer), "00:07");
    offer->onTouchHeader("BTN_PINK");
    ASSERT_TRUE(listed<MenuAddIcons>()) << "the coin shop opened";
    // Five seconds held, then two that count: the label goes from 7 to 5. Had the held time
    // counted, 7 - 5 - 2 would have ended the offer.
    loopMs(5000);
    EXPECT_EQ(timer(*offer), "00:07") << "held while the shop is up";
    DisplayManager::closeLastDialog();  // the shop closes without a purchase
    loopFrames(4);
    EXPECT_TRUE(listed<OutOfMoves>()) << "the offer stays open";
    EXPECT_TRUE(results().empty());
    loopMs(2000);
    EXPECT_EQ(timer(*offer), "00:05") << "from 7, not from 10";
    EXPECT_EQ(Config::iam->money(), PRICE - 1);
}

// The button is tapped once only. When the shop closes, the offer looks at the coins again and
// completes the purchase: 500 - 60 = 440.
TEST_F(OutOfMovesTest, CoinsBoughtInTheShopBuyTheMovesWhenItCloses) {
    Config::iam->setMoney(10);
    auto offer = open();
    offer->onTouchHeader("BTN_PINK");
    Config::iam->setMoney(500);  // the shop sold a pack
    DisplayManager::closeLastDialog();
    // Leaves frames for two closings, first the shop's and then the offer's own, since the result
    // comes after the second.
    loopFrames(8);
    EXPECT_EQ(Config::iam->money(), 500 - PRICE);
    EXPECT_EQ(results(), std::vector<bool>{true});
}

TEST_F(OutOfMovesTest, ThirtySecondsInTheBackgroundCostNoSecond) {
    auto offer = open();
    loopMs(2000);
    ASSERT_EQ(timer(*offer), "00:08");
    auto& life = vexel::Lifecycle::instance();
    life.notifyDeactivate();
    // Frames may still run in the background (a desktop window that keeps drawing): the
    // offer holds its countdown by itself.
    vexel::FrameLoop::instance().setFrameRate(30);
    // Three times the whole countdown, so if background time counted the offer would have refused
    // long before the return.
    loopMs(30000);
    EXPECT_EQ(timer(*offer), "00:08");
    life.notifyActivate();
    loopMs(1000);
    EXPECT_EQ(timer(*offer), "00:07");
    EXPECT_TRUE(results().empty());
}

// Two reasons hold the countdown here, the shop and the background. Coming back removes only the
// second, so it must stay at 10 - 1 = 9 until the shop is closed too.
TEST_F(OutOfMovesTest, ComingBackWhileTheShopIsUpStillHoldsTheCountdown) {
    Config::iam->setMoney(0);
    auto offer = open();
    loopMs(1000);
    offer->onTouchHeader("BTN_PINK");
    auto& life = vexel::Lifecycle::instance();
    life.notifyDeactivate();
    life.notifyActivate();
    loopMs(4000);
    EXPECT_EQ(timer(*offer), "00:09");
    EXPECT_FALSE(offer->countdownRunning());
    DisplayManager::closeLastDialog();
    // The countdown goes on once the shop has finished closing; the full second after that brings
    // 9 to 8.
    loopFrames(3);
    loopMs(1000);
    EXPECT_EQ(timer(*offer), "00:08");
}

TEST_F(OutOfMovesTest, AfterTheShopTheClockStepsOverTheFramesItHasLeft) {
    Config::iam->setMoney(0);
    auto offer = open();
    auto clock = std::dynamic_pointer_cast<vexel::FrameClip>(offer->part("TIMER")->object());
    // The clip is kept as a pointer, so its frame can be compared before and after the shop.
    ASSERT_TRUE(clock);
    loopMs(3000);
    EXPECT_EQ(clock->currentFrame(), 0) << "still while the countdown runs from its start";
    offer->onTouchHeader("BTN_PINK");
    DisplayManager::closeLastDialog();
    loopFrames(3);
    ASSERT_TRUE(offer->clockStepping());
    // 7 s over the 11 frames left: one every floor(7000 / 11) = 636 ms.
    const int before = clock->currentFrame();
    loopMs(640);
    EXPECT_EQ(clock->currentFrame(), before + 1);
    // Together with the 640 ms above this makes 640 + 5744 = 6384 ms, enough for ten steps of 636
    // (6360) but not for eleven (6996).
    loopMs(636 * 9 + 20);
    EXPECT_EQ(clock->currentFrame(), before + 10);
}

TEST_F(OutOfMovesTest, AClockAtItsLastFrameIsNotStepped) {
    Config::iam->setMoney(0);
    auto offer = open();
    auto clock = std::dynamic_pointer_cast<vexel::FrameClip>(offer->part("TIMER")->object());
    ASSERT_TRUE(clock);
    // On frame 11 of 0 to 11 no frames are left to spread the remaining time over, so the stepping
    // must not start, while the countdown itself goes on.
    clock->setCurrentFrame(CLOCK_FRAMES - 1);
    offer->onTouchHeader("BTN_PINK");
    DisplayManager::closeLastDialog();
    loopFrames(3);
    EXPECT_TRUE(offer->countdownRunning());
    EXPECT_FALSE(offer->clockStepping());
}

// ----- taps

TEST_F(OutOfMovesTest, ATitleTapOrADimTapChangesNothingTheBlueButtonRefuses) {
    auto offer = open();
    // The centre of the stage; the offsets added below are the part positions given to the layout
    // in SetUp.
    const double cx = 384, cy = 512;
    tap(cx, cy - 290);  // the title plate
    tap(10, 10);        // the dim background
    // As many frames as a closing gets in the other tests, so a tap that wrongly closed the offer
    // would show by now.
    loopFrames(4);
    EXPECT_TRUE(listed<OutOfMoves>());
    EXPECT_TRUE(offer->countdownRunning());
    tap(cx - 120, cy + 250);  // the blue button
    loopFrames(4);
    EXPECT_EQ(results(), std::vector<bool>{false});
}

TEST_F(OutOfMovesTest, AnAnswerDuringTheOpeningActsAtOnceAndNoCountdownStarts) {
    struct Case {
        const char* button;
        int money;
        bool isBuy;
    };
    for (const Case c : {Case{"BTN_BLUE", 300, false}, Case{"BTN_PINK", 300, true}}) {
        SCOPED_TRACE(c.button);
        // Answers from the previous case are dropped, so the check for a result cannot be met by
        // an old one.
        events.clear();
        Config::iam->setMoney(c.money);
        // A single frame leaves the opening before "pause" on frame 2, where the countdown would
        // start.
        auto offer = open(nullptr, 1);
        ASSERT_TRUE(offer);
        offer->onTouchHeader(c.button);
        loopFrames(6);
        EXPECT_FALSE(offer->hasCountdown());
        // Asserted first, because back() on an empty vector is undefined.
        ASSERT_FALSE(results().empty());
        EXPECT_EQ(results().back(), c.isBuy);
    }
}

TEST_F(OutOfMovesTest, TheBackKeyRefuses) {
    auto offer = open();
    // With nothing opened over it the offer is the last dialog, so the call that closes the shop
    // in other tests closes the offer here, and that counts as a refusal.
    DisplayManager::closeLastDialog();
    loopFrames(4);
    EXPECT_EQ(results(), std::vector<bool>{false});
}

}  // namespace
}  // namespace nestora::test
