// The amulet purchase dialog and the amulet shop on their layouts: buying with and without
// enough eggs, the egg shop's second try, the callback and the dialog queue after closing, and
// the shop's buy or owned state following the carousel.

#include <gtest/gtest.h>

#include "game/gui/dialogs/MenuBuyAmulet.h"
#include "game/gui/dialogs/MenuShopAmuleth.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "game/gui/utils/WindowMonitor.h"
#include "tests/game/gui/ShopDialogsFixture.h"

namespace nestora::test {
namespace {

// Opens the amulet dialogs through the display manager, as the game does, and follows a purchase
// through to the closing. A tap either buys at once or opens the egg shop, whose closing tries the
// purchase again with the balance of that moment. The fixture counts how often the dialog's
// callback ran and how often a queued dialog was shown, since both must wait until the closing has
// played. Frames have to run after an opening or closing before its result can be read.
class AmuletDialogsTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        UserAmuletes::setList(Json::array());
    }
    // Returns null when no purchase dialog is listed after the frames, which is how the test of an
    // unknown amulet sees the refusal.
    std::shared_ptr<MenuBuyAmulet> openBuy(const std::string& amulet) {
        auto record = std::make_shared<DialogData>();
        record->amuletName = amulet;
        record->callback = [this](const std::string&) { ++callbacks; };
        DisplayManager::openDialog(DisplayManager::SHOW_MENU_BUY_AMULET, record);
        frame(12);
        return listed<MenuBuyAmulet>();
    }
    /// A dialog waiting behind in the queue, as the start dialog that stepped aside.
    void queueWaiter() {
        waiter = std::make_shared<BaseConstructor>("WAITER", emptyLayout());
        // The same dialog is entered twice. This entry's callback is empty, so only the second one
        // is counted when the queue steps on.
        WindowMonitor::addStack(waiter, [] {});
        WindowMonitor::addStack(waiter, [this] { ++waiterShown; });
    }
    // The smallest layout used here: one state that ends at frame 1, and a frame 1 without parts.
    static std::shared_ptr<const Json> emptyLayout() {
        return std::make_shared<const Json>(
            Json{{"info", {{"totalF", 1}, {"states", Json::array({{{"finish", 1}}})}}},
                 {"data", {{"1", Json::array()}}}});
    }
    static bool shown(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        return p && p->visible();
    }

    int callbacks = 0;
    int waiterShown = 0;
    std::shared_ptr<BaseConstructor> waiter;
};

TEST_F(AmuletDialogsTest, WithEnoughEggsOneTapBuysClosesRunsTheCallbackAndStepsTheQueue) {
    // Queued before the purchase dialog opens, so that something is waiting when it closes.
    queueWaiter();
    Config::iam->setMoney(2500);
    auto dialog = openBuy("visibility");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(labelText(*dialog, "TEXT_AMULETH_NAME"), "«" + texts["name_visibility"] + "»");
    EXPECT_EQ(labelText(*dialog, "TEXT_3_14"), "2000");
    tapPart(*dialog, "BTN_PINK");
    EXPECT_TRUE(UserAmuletes::isHasAmulet("visibility"));
    // Visibility costs 2000: 2500 - 2000 leaves 500.
    EXPECT_EQ(Config::iam->money(), 500);
    EXPECT_EQ(callbacks, 0) << "only once the closing has played";
    frame(20);
    EXPECT_FALSE(listed<MenuBuyAmulet>());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(waiterShown, 1) << "the start dialog that stepped aside comes back";
}

TEST_F(AmuletDialogsTest, TooFewEggsOpenTheEggShopWhoseCloseBuysOnlyWithEnough) {
    struct Case {
        const char* name;
        int32_t eggsAfterShop;
        bool bought;
    };
    for (const Case& c : {Case{"closed without buying", 100, false}, Case{"eggs bought", 2100, true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so ownership, counter and balance are reset. Otherwise the
        // second case would depend on what the first left.
        UserAmuletes::setList(Json::array());
        callbacks = 0;
        Config::iam->setMoney(100);
        auto dialog = openBuy("visibility");
        ASSERT_TRUE(dialog);
        tapPart(*dialog, "BTN_PINK");
        frame(12);
        auto eggShop = BaseConstructor::dialogsList().find("MENU_ADD_COINS");
        ASSERT_NE(eggShop, BaseConstructor::dialogsList().end());
        // Must be set before the egg shop closes, because the closing makes the second try.
        // Against the price of 2000, 100 fails and 2100 succeeds.
        Config::iam->setMoney(c.eggsAfterShop);
        dynamic_cast<BaseVexelDialog*>(eggShop->second)->closeDialog();
        frame(20);
        EXPECT_EQ(UserAmuletes::isHasAmulet("visibility"), c.bought);
        EXPECT_EQ(static_cast<bool>(listed<MenuBuyAmulet>()), !c.bought)
            << "stays open when nothing was bought";
        EXPECT_EQ(callbacks, c.bought ? 1 : 0);
        // Only the case without a purchase gets here. Closing the dialog also clears the way for
        // the next case, which opens its own.
        if (auto open = listed<MenuBuyAmulet>()) {
            open->closeDialog();
            frame(20);
            EXPECT_EQ(callbacks, 1) << "closing without buying runs the callback too";
        }
    }
}

TEST_F(AmuletDialogsTest, AnAmuletTheCatalogueLacksOpensNoDialog) {
    EXPECT_FALSE(openBuy("no-such-amulet"));
    // The refusal is logged, so a missing catalogue entry can be traced.
    EXPECT_NE(log().find("No price's amulet"), std::string::npos);
}

TEST_F(AmuletDialogsTest, TheAmuletShopsStateFollowsTheFrontAmulet) {
    layoutWith("MENU_SHOP_AMULETH",
               {"AMULETH_PANEL", "TEXT_3_ADD_2", "TEXT_BUSTER_NAME", "TEXT_USE_BLOCKS", "TEXT_BUYED",
                "BTN_GREY2", "BTN_PINK_2", "TEXT_BUY_1", "EGG_GOLD_4", "BTN_CLOSE_BODY"});
    // Ownership is stored by number, while the carousel and the purchase dialog use names; 4
    // stands for visibility.
    UserAmuletes::setList(Json::array({{{"amulete_id", 4}}}));  // visibility owned
    DisplayManager::openDialog(DisplayManager::SHOW_SHOP, std::make_shared<DialogData>());
    frame(12);
    auto shop = listed<MenuShopAmuleth>();
    ASSERT_TRUE(shop);
    ASSERT_TRUE(shop->amulethPanel());
    EXPECT_EQ(labelText(*shop, "TEXT_BUSTER_NAME"), texts["name_regeneration"]);
    EXPECT_EQ(labelText(*shop, "TEXT_3_ADD_2"), "2500");
    // The two groups of parts exclude each other: the bought text and grey button show for an
    // owned amulet, the buy button, its text, the egg and the price for one that is not.
    auto expectOwned = [&](bool owned) {
        EXPECT_EQ(shown(*shop, "TEXT_BUYED"), owned);
        EXPECT_EQ(shown(*shop, "BTN_GREY2"), owned);
        for (const char* p : {"BTN_PINK_2", "TEXT_BUY_1", "EGG_GOLD_4", "TEXT_3_ADD_2"})
            EXPECT_EQ(shown(*shop, p), !owned) << p;
    };
    expectOwned(false);
    // Position -1 brings card 4 to the front. No frame is run before the check, so the shop must
    // update within the call itself.
    shop->amulethPanel()->setCaruselPosition(-1);  // visibility in front
    expectOwned(true);
    // Turning back checks the other direction: the price and buy parts must return, not just
    // disappear once.
    shop->amulethPanel()->setCaruselPosition(0);
    expectOwned(false);
    shop->onTouchHeader("BTN_CLOSE_BODY");
    frame(12);
    EXPECT_FALSE(listed<MenuShopAmuleth>());
}

}  // namespace
}  // namespace nestora::test
