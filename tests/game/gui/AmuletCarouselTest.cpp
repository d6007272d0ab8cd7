// The amulet carousel on its built layout: the ring's places, turning it by arrows, drags and
// flicks, the taps of the start dialog, buying, the empty card in front, and the amulet icons.

#include <cmath>

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/buttons/BtnShopAmulet.h"
#include "game/gui/dialogs/amulethPanel/AmuletIcons.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "tests/game/gui/ShopDialogsFixture.h"
#include "vexel/animation/Tween.h"

namespace nestora::test {
namespace {

// Drives a carousel panel placed directly on the stage, with no host dialog around it. Tests move
// the ring by setting its position, tapping arrows or sending touches through the stage's touch
// processor, then run frames and read where the cards stand. Card n stands at place n - 1 plus the
// ring position, wrapping over six cards, and the card at place 2 is the front one that naming and
// buying act on. SetUp empties the owned amulets first, so a purchase in a test starts from
// nothing owned.
class AmuletCarouselTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        UserAmuletes::setList(Json::array());
        panel = std::make_shared<BaseAmulethPanel>();
        // Where a host's part would hold it: its origin amid the stage.
        panel->setX(384);
        panel->setY(500);
        stage->addChild(panel);
        // The panel needs frames on the stage before it takes clicks; the tests rely on it being
        // at rest here.
        frame(10);
        ASSERT_TRUE(panel->clickEnabled()) << "stands at pause";
    }

    std::shared_ptr<PartContainer> card(int n) const {
        return panel->part("BTN_SHOP_AMULETS__" + std::to_string(n));
    }
    /// The place (-1 to 5) card n stands at, from its x.
    int placeOf(int n) const {
        for (int q = -1; q <= 5; ++q)
            if (std::abs(card(n)->x() - panel->slot(q).x) < 1e-6) return q;
        // Matches no place, so a card caught between two places fails the comparison instead of
        // passing as its neighbour.
        return 99;
    }
    /// The centre of card n's amulet icon (a picture of the card, where a finger lands).
    vexel::Point centreOf(int n) const {
        // The bounds are taken in stage coordinates because the touch is sent to the stage.
        // Without a button or its icon, the whole card's bounds serve.
        auto button = std::dynamic_pointer_cast<BtnShopAmulet>(card(n)->object());
        auto icon = button ? button->part("BUBBLE_GREEN") : nullptr;
        const vexel::Rect r = (icon ? icon : card(n))->getBounds(stage.get());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// A drag on card n: the moves given (pixels to the right), then a rest of `restMs` and the release.
    void drag(int n, const std::vector<double>& moves, double restMs) {
        auto& touches = stage->touchProcessor();
        vexel::Point at = centreOf(n);
        // Guards against a finger landing on an overlapping card or beside the ring. A failed
        // assert leaves only this helper, not the calling test.
        ASSERT_TRUE(card(n)->contains(stage->hitTest(at))) << "the finger lands on card " << n;
        touches.touchBegan(1, at.x, at.y);
        for (double dx : moves) {
            // Time passes before a move, so the touch has a speed; the rest before the release
            // then decides between a flick and a drag that has come to a stop.
            touches.advanceTime(16);
            at.x += dx;
            touches.touchMoved(1, at.x, at.y);
        }
        touches.advanceTime(restMs);
        touches.touchEnded(1, at.x, at.y);
    }
    // In milliseconds, and 0 when the panel holds no tween, so a missing tween fails a duration
    // check rather than crashing.
    double tweenMs() const { return panel->tweenCarusel() ? panel->tweenCarusel()->duration() : 0; }
    /// Runs the tween to its end.
    void settle() { frame(60); }
    static bool shown(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        return p && p->visible();
    }

    std::shared_ptr<BaseAmulethPanel> panel;
};

TEST_F(AmuletCarouselTest, FreshlyShownTheFiveAmuletsStandAtPlacesZeroToFourRegenerationInFront) {
    const char* amulets[] = {"life", "prosperity", "regeneration", "visibility", "strengthening"};
    for (int k = 1; k <= 5; ++k) {
        auto button = std::dynamic_pointer_cast<BtnShopAmulet>(card(k)->object());
        ASSERT_TRUE(button) << k;
        EXPECT_EQ(button->amulethName.value_or(""), amulets[k - 1]);
        EXPECT_EQ(placeOf(k), k - 1);
        EXPECT_DOUBLE_EQ(card(k)->alpha(), card(k)->scaleX()) << "a card's alpha is its layout scale";
    }
    // The sixth card is the empty one. At position 0 it waits, invisible, one place past the last
    // amulet.
    EXPECT_EQ(placeOf(6), 5);
    EXPECT_EQ(card(6)->alpha(), 0);
    EXPECT_EQ(panel->currentItem(), "regeneration");
    EXPECT_EQ(labelText(*panel, "TEXT_BUSTER_NAME"), texts["name_regeneration"]);
    EXPECT_EQ(labelText(*panel, "TEXT_3_ADD_2"), "2500");
    EXPECT_TRUE(shown(*panel, "BTN_PINK_2")) << "the buy button of an amulet not owned";
    // Slot -1 lies one spacing before slot 0, invisible.
    EXPECT_DOUBLE_EQ(panel->slot(-1).x, panel->slot(0).x - (panel->slot(5).x - panel->slot(4).x));
    EXPECT_EQ(panel->slot(-1).alpha, 0);
}

TEST_F(AmuletCarouselTest, TheRightArrowTurnsOneStepDownInHalfASecond) {
    tapPart(*panel, "BTN_ARROW_BLUE");
    EXPECT_DOUBLE_EQ(tweenMs(), 500);
    settle();
    // At -1 card 4 stands at 4 - 1 - 1 = 2, the front, which is why visibility is now current.
    EXPECT_DOUBLE_EQ(panel->caruselPosition(), -1);
    EXPECT_EQ(panel->currentItem(), "visibility");
    EXPECT_EQ(placeOf(1), -1) << "life leaves at the left";
    EXPECT_EQ(card(1)->alpha(), 0);
    EXPECT_EQ(placeOf(6), 4) << "the empty card comes in at the right";
    tapPart(*panel, "BTN_ARROW_BLUE_LEFT");
    settle();
    EXPECT_DOUBLE_EQ(panel->caruselPosition(), 0) << "ceil(-1) + 1";
}

TEST_F(AmuletCarouselTest, DragsAndFlicksEndOnAWholePlace) {
    struct Case {
        const char* name;
        // Ring position before the drag. A drag of 100 pixels turns the ring by one place, so both
        // flicks start where their last move brings them to 0.3: -0.15 + 0.45 and 0.42 - 0.12.
        double start;
        std::vector<double> moves;
        double restMs;
        double target;
        double ms;
    };
    // The tween takes 500 ms per place still to go. The rested drag stops at 1.5 and goes on to 2,
    // so 0.5 x 500 = 250. The first flick runs from 0.3 to 3, so 2.7 x 500 = 1350, and the second
    // from 0.3 back to 0, so 150.
    const std::vector<Case> cases = {
        {"150 px, rest 600 ms: half away from zero", 0, {50, 50, 50}, 600, 2, 250},
        {"flick, last move +45 px", 0.3 - 0.45, {45}, 10, 3, 1350},
        {"flick, last move -12 px", 0.3 + 0.12, {-12}, 10, 0, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setCaruselPosition(c.start);
        drag(3, c.moves, c.restMs);
        EXPECT_NEAR(tweenMs(), c.ms, 1e-6);
        // The frames run here must outlast the longest tween of the table, 1350 ms, or the ring
        // would still be between places.
        settle();
        EXPECT_DOUBLE_EQ(panel->caruselPosition(), c.target);
    }
}

TEST_F(AmuletCarouselTest, InTheStartDialogATapNamesTheTappedAmuletAndADragNone) {
    // With this flag set a tap is announced as an event carrying the amulet's name, for the host
    // to act on.
    panel->buyAmuletDialogOnClick = true;
    std::vector<std::string> named;
    auto heard = panel->addEventListener(EngineEvents::BUY_AMULET, [&](vexel::Event& e) {
        named.push_back(e.data.data->value("name", std::string()));
    });
    drag(4, {}, 50);  // a plain tap on visibility, beside the front card
    EXPECT_EQ(named, std::vector<std::string>{"visibility"});
    // The finger travels 60 pixels and ends with the same short hold as the tap, so the movement
    // alone tells the two apart.
    drag(4, {30, 30}, 50);
    EXPECT_EQ(named.size(), 1u) << "a drag never names an amulet";
}

TEST_F(AmuletCarouselTest, BuyingWithEnoughEggsOwnsTheFrontAmuletAndHidesItsPrice) {
    Config::iam->setMoney(5000);
    panel->buyAmulet();
    EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration"));
    // The price of 2500 has been taken once: 5000 - 2500.
    EXPECT_EQ(Config::iam->money(), 2500);
    EXPECT_FALSE(shown(*panel, "TEXT_3_ADD_2"));
    EXPECT_TRUE(shown(*panel, "TEXT_BUYED"));
    EXPECT_FALSE(shown(*panel, "BTN_PINK_2"));
    auto bought = std::dynamic_pointer_cast<BtnShopAmulet>(card(3)->object());
    // Prosperity, a neighbour that was not bought: the owned mark must not spread to other cards.
    auto other = std::dynamic_pointer_cast<BtnShopAmulet>(card(2)->object());
    EXPECT_TRUE(shown(*bought, "TRUE_INDICATOR_BODY"));
    EXPECT_FALSE(shown(*other, "TRUE_INDICATOR_BODY"));
}

TEST_F(AmuletCarouselTest, TooFewEggsOpenTheEggShopAndBuyOnlyIfItsCloseFindsEnough) {
    Config::iam->setMoney(100);
    // 100 eggs are short of the 2500 price, so this opens the egg shop and leaves the purchase
    // pending.
    panel->buyAmulet();
    frame(10);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"showBuyCoinsGold"});
    // Set while the egg shop is open, because its closing looks at the balance again: 3000 - 2500
    // leaves 500.
    Config::iam->setMoney(3000);  // as if a pack was bought
    tapPart(*listed<BaseVexelDialog>(), "BTN_CLOSE_BODY");
    frame(20);
    EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration"));
    EXPECT_EQ(Config::iam->money(), 500);
}

TEST_F(AmuletCarouselTest, WithTheEmptyCardInFrontNothingIsNamedShownOrBought) {
    panel->setCaruselPosition(-3);  // card 6 at place 2
    EXPECT_EQ(placeOf(6), 2);
    EXPECT_EQ(panel->currentItem(), "");
    EXPECT_EQ(labelText(*panel, "TEXT_BUSTER_NAME"), "");
    EXPECT_EQ(labelText(*panel, "TEXT_USE_BLOCKS"), "");
    EXPECT_FALSE(shown(*panel, "BTN_PINK_2"));
    EXPECT_FALSE(shown(*panel, "TEXT_3_ADD_2"));
    // Enough for regeneration's 2500, so a balance left untouched shows that the empty card
    // stopped the purchase, not a lack of eggs.
    Config::iam->setMoney(5000);
    panel->buyAmulet();
    EXPECT_EQ(Config::iam->money(), 5000);
    panel->buyAmuletDialogOnClick = true;
    int named = 0;
    auto heard = panel->addEventListener(EngineEvents::BUY_AMULET, [&](vexel::Event&) { ++named; });
    // The tap lands on the empty card itself, with the announcing flag set, and still must send no
    // event.
    drag(6, {}, 50);
    EXPECT_EQ(named, 0);
}

TEST_F(AmuletCarouselTest, HidingSnapsTheRingAndKeepsTheCardsWhereTheyStood) {
    // Between two places on purpose: hiding has to bring 0.4 to the whole place 0 at once, without
    // a tween.
    panel->setCaruselPosition(0.4);
    panel->hide();
    EXPECT_DOUBLE_EQ(panel->caruselPosition(), 0);
    EXPECT_FALSE(panel->clickEnabled());
    // Read after hide(), so the check covers the frames that follow: they must not move the card.
    const double x = card(2)->x();
    frame(2);
    EXPECT_DOUBLE_EQ(card(2)->x(), x);
}

TEST_F(AmuletCarouselTest, TheIconsShowTheNamedAmuletsParts) {
    struct Case {
        // Set one after another on the same object. A second name adds its part and does not
        // replace the first.
        std::vector<std::string> names;
        std::vector<std::string> parts;
    };
    for (const Case& c : {Case{{"veseliya"}, {"AMULETH_VESELIYA"}}, Case{{"no-such"}, {}},
                          Case{{"life", "visibility"}, {"AMULETH_HEART", "AMULETH_OBZORA"}}}) {
        auto icons = std::make_shared<AmuletIcons>();
        stage->addChild(icons);
        for (const auto& n : c.names) icons->setName(n);
        frame(3);
        // Filled in the order of the probe list below, so the expected parts must be listed in
        // that order too.
        std::vector<std::string> built;
        for (const char* p : {"AMULETH_HEART", "AMULETH_BOGATSTVO", "AMULETH_REIGENERACII", "AMULETH_GROMM",
                              "AMULETH_OBZORA", "AMULETH_SITOSTI", "AMULETH_VESELIYA"})
            if (icons->part(p)) built.push_back(p);
        EXPECT_EQ(built, c.parts);
        icons->removeFromParent(true);
    }
}

}  // namespace
}  // namespace nestora::test
