// The moves offer of the score panel: its texts, a purchase with and without the coins, and
// the score panel's coins after it.

#include <gtest/gtest.h>

#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/elements/IngameScoreBar.h"
#include "game/gui/dialogs/elements/PanelBuyMoves2.h"
#include "tests/game/gui/FlowDialogsFixture.h"

namespace nestora::test {
namespace {

// The fixture puts the offer on the stage with a stubbed layout, fixed texts and a fixed price. A
// test then sets the coins, taps the plate through the touch path and reads the outcome from the
// balance and from the recorded BUY_MOVES_RESULT events.
class MovesOfferTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        texts = {{"TEXT_5_MOVES", "Buy for {0}"}, {"TEXT_GET", "{0} more moves"}};
        layoutWith("PANEL_BUY_MOVES", {"TEXT_GET", "TEXT_5_MOVES", "PANEL_5_MOVES"}, 3, Json{{"finish", 3}});
        // The earlier source is copied into the lambda because it must outlive this function, and
        // because calling ScreenSources from inside would call the lambda itself without end.
        // Names other than PANEL_5_MOVES still go to it.
        auto pictures = ScreenSources::get().getDialogElement;
        ScreenSources::get().getDialogElement =
            [pictures](const std::string& name) -> ScreenSources::NodePtr {
            // The 40 by 20 quad gives the plate an area that holds the point (5, 5) tapped by
            // tapPlate().
            if (name == "PANEL_5_MOVES") return std::make_shared<vexel::ColorQuad>(40, 20, 0xFFC93C);
            return pictures(name);
        };
        // The tests count with these values: 300 - 60 = 240 coins after a purchase, 10 moves in
        // the text.
        BalanceData::moves_price = 60;
        Config::buy_steps_count = 10;
        record({EngineEvents::BUY_MOVES_RESULT});
    }
    void TearDown() override {
        // One test creates a Field, which must not stay behind for the tests that follow.
        Field::resetForTests();
        FlowDialogsFixture::TearDown();
    }
    // Three frames bring the stub layout to its finish label at frame 3. After a single frame the
    // plate does not react yet.
    std::shared_ptr<PanelBuyMoves2> shownOffer() {
        auto offer = std::make_shared<PanelBuyMoves2>();
        stage->addChild(offer);
        frame(3);
        return offer;
    }
    /// A tap on the plate through the stage's touch path (the offer stands at the stage's origin).
    void tapPlate() {
        stage->touchProcessor().touchBegan(1, 5, 5);
        stage->touchProcessor().advanceTime(100);
        stage->touchProcessor().touchEnded(1, 5, 5);
    }
    // Gives one entry per report, in sending order. A report without isBuy counts as false, so
    // {false, true} reads as a refusal followed by a purchase.
    std::vector<bool> results() const {
        std::vector<bool> out;
        for (const auto& d : sent(EngineEvents::BUY_MOVES_RESULT)) out.push_back(d.value("isBuy", false));
        return out;
    }
};

TEST_F(MovesOfferTest, TellsThePriceAndTheMovesOnePurchaseAdds) {
    auto offer = shownOffer();
    // The stub text ends at {0}, so the trailing space comes in with the number. In the other text
    // the 10 brings a leading space instead.
    EXPECT_EQ(labelText(*offer, "TEXT_5_MOVES"), "Buy for 60 ");
    EXPECT_EQ(labelText(*offer, "TEXT_GET"), " 10 more moves");
}

TEST_F(MovesOfferTest, ATapWithEnoughCoinsPaysThePriceAndReportsAPurchase) {
    Config::iam->setMoney(300);
    shownOffer();
    tapPlate();
    EXPECT_EQ(Config::iam->money(), 240);
    EXPECT_EQ(results(), std::vector<bool>{true});
    EXPECT_FALSE(listed<MenuAddIcons>());
    EXPECT_TRUE(played.empty()) << "the plate plays no click sound";
}

TEST_F(MovesOfferTest, ATapBeforeTheOfferHasShownDoesNothing) {
    Config::iam->setMoney(300);
    auto offer = std::make_shared<PanelBuyMoves2>();
    stage->addChild(offer);
    // One frame stops short of the finish label. The tap must then leave no report at all, not
    // even a false one.
    frame(1);
    tapPlate();
    EXPECT_EQ(Config::iam->money(), 300);
    EXPECT_TRUE(results().empty());
}

struct ShopCase {
    const char* name;
    int32_t coinsBought;  // coins the player has when the shop closes
    // The whole sequence of reports, including the false sent when the shop opens.
    std::vector<bool> reports;
    int32_t coinsAfter;
};

class ShopDetour : public MovesOfferTest, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(ShopDetour, WithoutTheCoinsTheShopOpensAndItsClosingDecides) {
    const ShopCase c = GetParam();
    // 50 is ten short of the price of 60, so the tap leads to the shop instead of a payment.
    Config::iam->setMoney(50);
    shownOffer();
    tapPlate();
    EXPECT_EQ(Config::iam->money(), 50) << "nothing paid yet";
    auto shop = listed<MenuAddIcons>();
    ASSERT_TRUE(shop) << "the coin shop opens";
    EXPECT_EQ(results(), std::vector<bool>{false});
    // This sets the whole balance and does not add to the 50, which stands for what the player
    // owns after shopping.
    Config::iam->setMoney(c.coinsBought);
    // Closing the shop makes the offer try again: 100 - 60 leaves 40 and reports true, while 30 is
    // still short, stays 30 and reports false a second time.
    shop->closeDialog();
    frame(4);
    EXPECT_EQ(results(), c.reports);
    EXPECT_EQ(Config::iam->money(), c.coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopDetour,
                         ::testing::Values(ShopCase{"coins bought", 100, {false, true}, 40},
                                           ShopCase{"still short", 30, {false, false}, 30}));

// The panel shows the coins as they change: a purchase from the offer lowers them on screen.
TEST_F(MovesOfferTest, TheScorePanelsCoinsFollowAPurchase) {
    layoutWith("INGAME_SCORE_PANEL", {"TEXT_MONEY"}, 2, Json{{"pause0", 2}, {"pause1", 2}});
    auto field = Field::create();
    field->setLevelInfo(
        LevelInfo::create({{"type", "green"}, {"height", 9}, {"starPoints", {3000, 2000, 1000}}}));
    // The balance is set before the panel exists, so the first check covers the text it starts
    // with, thousands split by a space.
    Config::iam->setMoney(1234);
    auto panel = std::make_shared<IngameScoreBar>();
    stage->addChild(panel);
    frame(3);
    ASSERT_EQ(labelText(*panel, "TEXT_MONEY"), "1 234");
    // The balance is lowered by hand by the price, 1234 - 60 = 1174. No frame runs before the
    // check, so the panel has to update its text on the change itself.
    Config::iam->setMoney(1174);
    EXPECT_EQ(labelText(*panel, "TEXT_MONEY"), "1 174");
}

}  // namespace
}  // namespace nestora::test
