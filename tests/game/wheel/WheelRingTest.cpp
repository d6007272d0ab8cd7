// The wheel's dialog and disc on their built layouts: where the disc stops for each sector, the
// taps it refuses while turning, the hand-over to the prize dialog and to the start-up queue,
// the further spin's labels, the bird choice and the sector icons' pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "game/gui/DisplayManager.h"
#include "game/wheel/MenuRing.h"
#include "game/wheel/Ring.h"
#include "game/wheel/RingItem.h"
#include "game/wheel/RingSborka.h"
#include "tests/game/wheel/WheelDialogsFixture.h"

namespace nestora::test {
namespace {

// Drives the wheel through the display manager and measures its disc from outside. A test opens
// the dialog, taps its parts, runs frames until the disc stops, and then compares the stopped
// rotation with the place of the winning icon on the stage. WheelController is a single shared
// instance, so a test that opens the wheel more than once has to set the controller's flags before
// the later opening.
class WheelRingTest : public WheelDialogsFixture {
protected:
    // The dialog is looked up 14 frames after the request, not at once. The result is null when no
    // wheel is listed, so callers assert on it before use.
    std::shared_ptr<MenuRing> openWheel() {
        DisplayManager::openDialog(DisplayManager::SHOW_WHEEL);
        frames(14);
        return listed<MenuRing>();
    }

    /// Display frames until the disc stops (at most `limit`); the frames it took.
    int untilStopped(const RingSborka& disc, int limit = 2000) {
        int n = 0;
        // The limit ends the loop for a disc that never stops, so a caller that depends on the
        // stop asserts stopped() afterwards.
        while (!disc.stopped() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    /// The angle of a sector icon about the disc's centre on the stage, degrees clockwise from
    /// the top, in (-180, 180].
    static double iconAngle(const RingSborka& disc, int sector) {
        auto ring = std::dynamic_pointer_cast<Ring>(disc.part("RING")->object());
        // Sectors count from 0 but the parts' names count from 1: sector 0 is RING_ITEM__1 and
        // sector 7 is RING_ITEM__8.
        auto icon = ring->part("RING_ITEM__" + std::to_string(sector + 1));
        const vexel::Point centre = disc.part("RING")->localToGlobal({0, 0});
        const vexel::Point at = icon->localToGlobal({0, 0});
        // The stage's y grows downwards, so centre.y - at.y is the height above the centre.
        // Passing x first puts zero at the top: an icon straight above gives atan2(0, +) = 0, and
        // one straight to the right gives atan2(+, 0) = 90.
        return std::atan2(at.x - centre.x, centre.y - at.y) * 180 / M_PI;
    }

    // Brings an angle into (-180, 180], so that differences across the full turn compare
    // correctly: 350 becomes -10 and -190 becomes 170. fmod keeps the sign and leaves less than
    // one turn, so a single correction is enough.
    static double signedDegrees(double d) {
        d = std::fmod(d, 360.0);
        if (d <= -180) d += 360;
        if (d > 180) d -= 360;
        return d;
    }
};

TEST_F(WheelRingTest, TheDiscStopsInEachWinningSectorsWindowWithItsIconUnderThePointer) {
    for (const bool even : {true, false}) {
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE("sector " + std::to_string(k) + (even ? " even spin" : " odd spin"));
            auto& wheel = WheelController::getInstance();
            // The parity of the count picks where in the window the disc stops: 5 gives the case
            // traced as an even spin, 4 the odd one.
            wheel.cout_user_wheel = even ? 5 : 4;
            wheel.money = wheel.free = true;
            auto ringDialog = openWheel();
            ASSERT_TRUE(ringDialog);
            auto disc = ringDialog->ring();
            ASSERT_TRUE(disc);
            // Set after the opening and before the tap, so that the spin aims at this round's
            // sector.
            wheel.winTarget = k;
            tapPart(*ringDialog, "BTN_PINK");
            ASSERT_TRUE(disc->isMove);
            untilStopped(*disc);
            ASSERT_TRUE(disc->stopped());
            // The window starts at (k - 1) * 45 + 28 degrees: -17 for sector 0, 28 for sector 1,
            // 118 for sector 3. The stop must lie more than 0 and less than 34 degrees past it.
            // Windows start 45 degrees apart, so 11 degrees separate neighbours and a stop can't
            // count for two sectors.
            const double past = signedDegrees(disc->rotation() - ((k - 1) * 45.0 + 28));
            EXPECT_GT(past, 0);
            EXPECT_LT(past, 34);
            if (even) {
                // An even spin is held to a much narrower place, 28.0 to 28.4 degrees for sector
                // 1, which is just inside the window's start. An odd spin is checked against the
                // window alone.
                EXPECT_NEAR(signedDegrees(disc->rotation() - ((k - 1) * 45.0 + 30)), -1.8, 0.2);
            }
            EXPECT_GT(disc->brakingFrames(), 270);
            EXPECT_LT(disc->brakingFrames(), 340);
            // Half of a 45 degree sector. This is measured from the icon's place on the stage, so
            // it also fails if the rotation is right but the icons sit in the wrong sectors.
            EXPECT_LT(std::abs(iconAngle(*disc, k)), 22.5) << "the winning icon stands under the pointer";
            // One second later the wheel hides and the prize dialog takes over.
            frames(29);
            EXPECT_TRUE(opened.empty()) << "not before the second is up";
            // That makes 69 frames since the stop. Comparing the whole list also proves that the
            // prize dialog opened once and nothing else with it.
            frames(40);
            EXPECT_EQ(opened, std::vector<std::string>{DisplayManager::WIN_WHEEL});
            EXPECT_FALSE(listed<MenuRing>());
            // The recorded list and the controller outlive the round. Without the clearing, the
            // next round's check for an empty list would fail on this round's prize dialog.
            opened.clear();
            wheel.needUpdateData = true;
        }
    }
}

TEST_F(WheelRingTest, TheWinnerPulsesWhenTheDiscStops) {
    auto ringDialog = openWheel();
    ASSERT_TRUE(ringDialog);
    auto disc = ringDialog->ring();
    // Read after the opening and not overwritten, so the test follows whichever sector the
    // controller holds by then.
    const int winner = WheelController::getInstance().winTarget;
    auto ring = std::dynamic_pointer_cast<Ring>(disc->part("RING")->object());
    auto icon =
        std::dynamic_pointer_cast<RingItem>(ring->part("RING_ITEM__" + std::to_string(winner + 1))->object());
    ASSERT_TRUE(icon);
    tapPart(*ringDialog, "BTN_PINK");
    untilStopped(*disc);
    frames(2);
    EXPECT_TRUE(icon->pulsing());
    // Goes through all eight icons and skips the winner, so a pulse started on a neighbour by an
    // index off by one is caught.
    for (int n = 1; n <= 8; ++n) {
        auto other =
            std::dynamic_pointer_cast<RingItem>(ring->part("RING_ITEM__" + std::to_string(n))->object());
        if (n != winner + 1) {
            EXPECT_FALSE(other->pulsing()) << n;
        }
    }
}

TEST_F(WheelRingTest, TapsOnTheSpinAndCloseButtonsWhileTheDiscTurnsDoNothing) {
    auto ringDialog = openWheel();
    ASSERT_TRUE(ringDialog);
    const auto idle = ringDialog->ring()->rotation();
    frames(3);
    // An unspun disc already turns: three frames add 3 * 4.1 = 12.3 degrees. Rotation alone
    // therefore doesn't show that a spin has begun; isMove does.
    EXPECT_NEAR(ringDialog->ring()->rotation() - idle, 3 * RingSborka::BASE_SPEED, 1e-9)
        << "idles at 4.1 a frame";
    tapPart(*ringDialog, "BTN_PINK");
    frames(30);
    // A second spin, the close button and a direct closeDialog() are all tried in mid-turn. The
    // checks below expect the same dialog still listed and a single command sent.
    tapPart(*ringDialog, "BTN_PINK");
    tapPart(*ringDialog, "BTN_CLOSE_BODY");
    ringDialog->closeDialog();  // the Back key
    frames(20);
    EXPECT_EQ(listed<MenuRing>(), ringDialog) << "closing is refused while the disc turns";
    EXPECT_EQ(commands("winInWeel").size(), 1u) << "one spin booked";
    EXPECT_DOUBLE_EQ(ringDialog->part("BTN_PINK")->alpha(), MenuRing::alphaButton);
    untilStopped(*ringDialog->ring());
    tapPart(*ringDialog, "BTN_CLOSE_BODY");
    // Closing hands over to the start-up queue only for an unspun wheel; after a spin the count
    // must stay at 0.
    EXPECT_EQ(nextStartup, 0) << "nor after the spin";
}

TEST_F(WheelRingTest, ClosedUnspunItHandsOverToTheStartUpQueue) {
    auto ringDialog = openWheel();
    ASSERT_TRUE(ringDialog);
    tapPart(*ringDialog, "BTN_CLOSE_BODY");
    frames(20);
    EXPECT_FALSE(listed<MenuRing>());
    // One close moves the queue on exactly once, and no spin is booked with the server.
    EXPECT_EQ(nextStartup, 1);
    EXPECT_TRUE(commands("winInWeel").empty());
}

// The labels are told apart by whether the part exists, not by its visibility. The first opening
// relies on the fixture's initial state offering the free spin; the second sets the flags itself.
TEST_F(WheelRingTest, TheFreeSpinAndTheFurtherSpinShowTheirOwnLabels) {
    auto freeSpin = openWheel();
    ASSERT_TRUE(freeSpin);
    EXPECT_TRUE(freeSpin->part("TEXT_ROLL2"));
    for (const char* p : {"TEXT_ROLL", "TEXT_PRICE", "COINS"}) EXPECT_FALSE(freeSpin->part(p)) << p;
    tapPart(*freeSpin, "BTN_CLOSE_BODY");
    frames(20);

    auto& wheel = WheelController::getInstance();
    wheel.money = true;
    wheel.free = false;
    auto further = openWheel();
    ASSERT_TRUE(further);
    EXPECT_FALSE(further->part("TEXT_ROLL2"));
    for (const char* p : {"TEXT_ROLL", "TEXT_PRICE", "COINS"}) EXPECT_TRUE(further->part(p)) << p;
    EXPECT_EQ(labelText(*further, "TEXT_PRICE"), "5");
}

TEST_F(WheelRingTest, AFurtherSpinThePlayerCannotPayOpensTheEggShopInstead) {
    auto& wheel = WheelController::getInstance();
    wheel.money = true;
    wheel.free = false;
    // 3 is less than the price of 5 that the further spin shows, so the tap must neither start the
    // disc nor send the command.
    Config::iam->setMoney(3);
    auto ringDialog = openWheel();
    ASSERT_TRUE(ringDialog);
    tapPart(*ringDialog, "BTN_PINK");
    frames(2);
    EXPECT_FALSE(ringDialog->ring()->isMove);
    EXPECT_TRUE(commands("winInWeel").empty());
    EXPECT_TRUE(DisplayManager::dialogIsShowed(DisplayManager::SHOW_BUY_COINS_GOLD));
}

TEST_F(WheelRingTest, WithoutTheServersConfigurationNoWheelOpensAndOfflineTheNoConnectionNoticeAnswers) {
    struct Case {
        bool online;
        std::vector<std::string> listed;
    };
    // The online case comes first and leaves nothing listed, so the list of the offline case holds
    // the notice alone.
    for (const Case& c : {Case{true, {}}, Case{false, {DisplayManager::SHOW_NOT_CONNECT}}}) {
        WheelController::resetForTests();
        Config::setIsOnline(c.online);
        DisplayManager::openDialog(DisplayManager::SHOW_WHEEL);
        frames(14);
        EXPECT_FALSE(listed<MenuRing>()) << "online " << c.online;
        EXPECT_EQ(listedKeys(), c.listed) << "online " << c.online;
    }
    EXPECT_NE(log().find("[wheel] no configuration"), std::string::npos);
}

TEST_F(WheelRingTest, OneLargeBirdWithAMapClipShowsAndNoneWithout) {
    // The bird's part is the clip's name with _RUN added. The clips are changed while no wheel is
    // open, and the next opening makes its choice anew.
    mapClips = {"BIRD_PELIKAN"};
    auto withClip = openWheel();
    ASSERT_TRUE(withClip);
    EXPECT_EQ(withClip->bird, "BIRD_PELIKAN_RUN");
    EXPECT_TRUE(withClip->part("BIRD_PELIKAN_RUN"));
    EXPECT_FALSE(withClip->part("BIRD_FLAMINGO_RUN"));
    tapPart(*withClip, "BTN_CLOSE_BODY");
    frames(20);

    mapClips.clear();
    auto without = openWheel();
    ASSERT_TRUE(without);
    EXPECT_EQ(without->bird, "");
    EXPECT_FALSE(without->part("BIRD_PELIKAN_RUN"));
    EXPECT_FALSE(without->part("BIRD_FLAMINGO_RUN"));
}

TEST_F(WheelRingTest, EachPrizeShowsItsOwnPicture) {
    const std::pair<nlohmann::json, std::string> cases[] = {
        {{{"type", "money"}, {"add", 50}}, "RING_EGG50"},
        {{{"type", "amulet"}, {"add", "regeneration"}}, "AMULETH_REIGENERACII"},
        {{{"type", "jackpot"}, {"add", "jackpot"}}, "SNDK_ADD4"},
        {{{"type", "booster"}, {"add", "food_cake"}}, "ICON_FOOD4"},
        {{{"type", "booster"}, {"add", "toy_ball"}}, "ICON_TOY3"},
        {{{"type", "booster"}, {"add", "pick"}}, "BUSTER1_BODY"},
        {{{"type", "booster"}, {"add", "nippers"}}, "BUSTER4_BODY"},
        {{{"type", "booster"}, {"add", "petard"}}, "BUSTER3_BODY"},
        {{{"type", "booster"}, {"add", "key"}}, "BUSTER5_BODY"},
        {{{"type", "booster"}, {"add", "anvil"}}, ""},
    };
    // Each record is checked twice: the name that partFor gives, and the child that a live icon
    // really builds from it. The unknown booster "anvil" gives an empty name and must leave the
    // icon without children.
    for (const auto& [record, expected] : cases) {
        EXPECT_EQ(RingItem::partFor(record), expected) << record.dump();
        auto icon = std::make_shared<RingItem>(std::nullopt);
        stage->addChild(icon);
        icon->setElement(record);
        frames(1);
        EXPECT_EQ(icon->dialog()->numChildren(), expected.empty() ? 0 : 1) << record.dump();
        if (!expected.empty()) {
            EXPECT_TRUE(icon->part(expected)) << record.dump();
        }
        stage->removeChild(icon.get(), true);
    }
}

}  // namespace
}  // namespace nestora::test
