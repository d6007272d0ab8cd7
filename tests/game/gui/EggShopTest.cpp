// The egg shop and its pack buttons on their built layouts: which pack each button shows and
// how, the shop's own buttons, the queued mode and a purchase the store does not grant.

#include <gtest/gtest.h>

#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/dialogs/elements/ShopBtn.h"
#include "game/net/Connection.h"
#include "game/utils/SoundManager.h"
#include "tests/game/gui/ShopDialogsFixture.h"

namespace nestora::test {
namespace {

// Opens the shop through the display manager as the game does and looks at the parts it builds. A
// test that reopens the shop must close the old one and run enough frames first, so that the
// lookup by class finds the new one.
class EggShopTest : public ShopDialogsFixture {
protected:
    // The record's callback captures the fixture and only counts its calls, so a test can tell
    // "not yet" from "once" and "twice". The ten frames let the opening run before the shop is
    // looked up; the result is null when no such dialog is listed.
    std::shared_ptr<MenuAddIcons> openShop(std::optional<std::string> mode = std::nullopt) {
        auto record = std::make_shared<DialogData>();
        record->callback = [this](const std::string&) { ++callbacks; };
        record->typeStore = mode;
        DisplayManager::openDialog(DisplayManager::SHOW_BUY_COINS_GOLD, record);
        frame(10);
        return listed<MenuAddIcons>();
    }
    // `k` is the place on the layout, not the pack: button k shows pack 7 - k, so `pack(shop, 1)`
    // is pack 6.
    std::shared_ptr<ShopBtn> pack(const MenuAddIcons& shop, int k) {
        return element<ShopBtn>(shop, "SHOP_BTN__" + std::to_string(k));
    }
    static bool built(const BaseConstructor& button, const std::string& partName) {
        return static_cast<bool>(button.part(partName));
    }
    /// Replaces the shipped packs by these records.
    static void packs(Json records) { Config::priceUserBuyEgg->setPrice({{"data", std::move(records)}}); }

    int callbacks = 0;
};

TEST_F(EggShopTest, ButtonsOneToFiveShowPacksSixToTwoAndOnlyTheFirstCarriesTheRibbon) {
    // A layout that also places a sixth button: pack 1 is still never offered.
    Json withSixth = *builtLayout("MENU_ADD_COINS_V");
    // The sixth button goes into each frame of the copied layout, so its absence later cannot come
    // from a frame that lacks it.
    for (auto& [frame, parts] : withSixth["data"].items())
        parts.push_back({{"SHOP_BTN__6", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}});
    layouts["MENU_ADD_COINS_V"] = std::make_shared<const Json>(withSixth);
    auto shop = openShop();
    ASSERT_TRUE(shop);
    for (int k = 1; k <= 5; ++k) {
        auto button = pack(*shop, k);
        ASSERT_TRUE(button) << k;
        // Button 1 gives 7 - 1 = 6 and button 5 gives 7 - 5 = 2.
        EXPECT_EQ(button->number, static_cast<uint32_t>(7 - k));
        EXPECT_EQ(built(*button, "LUCHEE_PLASHKA"), k == 1) << k;
        EXPECT_EQ(built(*button, "TEXT_BEST_VALUE"), k == 1) << k;
    }
    // By the same rule button 6 would be pack 1, so the shop must drop the part although the
    // layout places it.
    EXPECT_FALSE(shop->part("SHOP_BTN__6"));
}

TEST_F(EggShopTest, PackSixShowsItsEggsGroupedItsBonusAndTheCrossedOutOldPrice) {
    auto shop = openShop();
    auto six = pack(*shop, 1);
    ASSERT_TRUE(six);
    EXPECT_EQ(labelText(*six, "TEXT_EGG_BONUSED"), "10 000") << "14 000 eggs less the 4 000 bonus";
    // The two egg labels exclude each other: a pack with a bonus builds the bonused one, a pack
    // without builds the plain one.
    EXPECT_FALSE(built(*six, "TEXT_EGG_NUM"));
    EXPECT_EQ(labelText(*six, "TEXT_BONUS"), "+25% яиц");
    EXPECT_EQ(labelText(*six, "TEXT_OLD_PRICE"), "1990");
    EXPECT_TRUE(built(*six, "CROSS_RED"));
    EXPECT_EQ(labelText(*six, "TEXT_NEW_PRICE"), "1490 руб.");
    EXPECT_FALSE(built(*six, "TEXT_CURRENT_PRICE"));
    // The total includes the bonus, unlike the label above: 10 000 + 4 000.
    EXPECT_EQ(six->eggsInAll(), 14000);
    EXPECT_EQ(clipFrame(*six, "SHOP_EGGS"), 0) << "the biggest pile";

    // Pack 2 has neither bonus nor old price, so it takes the other branch of each choice checked
    // above.
    auto two = pack(*shop, 5);
    EXPECT_EQ(labelText(*two, "TEXT_EGG_NUM"), "500");
    EXPECT_FALSE(built(*two, "TEXT_EGG_BONUSED"));
    EXPECT_FALSE(built(*two, "TEXT_BONUS"));
    EXPECT_FALSE(built(*two, "CROSS_RED"));
    EXPECT_EQ(labelText(*two, "TEXT_CURRENT_PRICE"), "75 руб.");
    EXPECT_EQ(clipFrame(*two, "SHOP_EGGS"), 4);
}

// The limit lies between 0.99 and 1. The old price is not compared with the current one: "1" is
// crossed out although the pack costs 99.
TEST_F(EggShopTest, AnOldPriceOfZeroNoneOrBelowOneIsNoDiscount) {
    struct Case {
        const char* name;
        Json oldPrice;  // null: absent
        bool crossed;
    };
    for (const Case& c : {Case{"zero", "0", false}, Case{"absent", nullptr, false},
                          Case{"below one", "0.99", false}, Case{"one", "1", true}}) {
        SCOPED_TRACE(c.name);
        Json record = {
            {"egg", 5000}, {"price", 99}, {"bonus", 0}, {"percent", 0}, {"localizedPrice", "99 руб."}};
        // For the absent case the key is left out altogether instead of being written as a JSON
        // null.
        if (!c.oldPrice.is_null()) record["oldprice"] = c.oldPrice;
        Json list = Json::array();
        for (int egg = 1; egg <= 5; ++egg)
            list.push_back({{"egg", egg}, {"price", 1}, {"bonus", 0}, {"percent", 0}});
        // Five filler records come first because a pack's number is its place in the list; the
        // sixth record is the one button 1 shows.
        list.push_back(record);
        packs(list);
        auto shop = openShop();
        auto six = pack(*shop, 1);
        ASSERT_TRUE(six);
        EXPECT_EQ(built(*six, "CROSS_RED"), c.crossed);
        EXPECT_EQ(built(*six, "TEXT_OLD_PRICE"), c.crossed);
        EXPECT_EQ(built(*six, "TEXT_CURRENT_PRICE"), !c.crossed);
        if (!c.crossed) {
            EXPECT_EQ(labelText(*six, "TEXT_CURRENT_PRICE"), "99 руб.");
        }
        // The shop must be gone before the next case opens its own, and closing takes several
        // frames.
        shop->closeDialog();
        frame(12);
    }
}

// With four records, packs 5 and 6 do not exist: button 1 stays empty, while button 3 shows pack 7
// - 3 = 4 with its 400 eggs.
TEST_F(EggShopTest, ATableOfFourPacksLeavesTheTopButtonsEmptyAndStillRoutesTheirTaps) {
    packs(Json::array({{{"egg", 100}, {"price", 1}, {"bonus", 0}, {"percent", 0}, {"localizedPrice", "1"}},
                       {{"egg", 200}, {"price", 2}, {"bonus", 0}, {"percent", 0}, {"localizedPrice", "2"}},
                       {{"egg", 300}, {"price", 3}, {"bonus", 0}, {"percent", 0}, {"localizedPrice", "3"}},
                       {{"egg", 400}, {"price", 4}, {"bonus", 0}, {"percent", 0}, {"localizedPrice", "4"}}}));
    auto shop = openShop();
    auto six = pack(*shop, 1);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->egg, "");
    EXPECT_EQ(labelText(*six, "TEXT_CURRENT_PRICE"), texts["TEXT_BUY_1"]) << "no price text";
    EXPECT_EQ(labelText(*pack(*shop, 3), "TEXT_EGG_NUM"), "400");
    auto pink = six->part("BTN_PINK");
    ASSERT_TRUE(pink);
    // The shop and its pack buttons both have a part named BTN_PINK, so the touched object itself
    // has to tell which was meant.
    shop->onTouchHeaderObject(*pink);
    EXPECT_NE(log().find("[store] pack 6 not granted"), std::string::npos)
        << "a pack button's tap buys its pack";
}

TEST_F(EggShopTest, ThePinkButtonReadsCloseAndClosesTheCallbackRunsAfterTheAnimation) {
    auto shop = openShop();
    EXPECT_EQ(labelText(*shop, "TEXT_GETFREE"), texts["TEXT_GETFREE_CLOSE"]);
    shop->onTouchHeaderObject(*shop->part("BTN_PINK"));
    // Still zero right after the tap: the callback waits for the closing animation.
    EXPECT_EQ(callbacks, 0);
    frame(12);
    EXPECT_FALSE(listed<MenuAddIcons>());
    EXPECT_EQ(callbacks, 1);
}

// Each case closes twice with no frame between, so the second call meets a shop that is already
// closing and must not run the callback again.
TEST_F(EggShopTest, EveryCloseButTheDimLayerRunsTheCallbackOnce) {
    struct Case {
        const char* name;
        std::function<void(MenuAddIcons&)> close;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"close button", [](MenuAddIcons& s) { s.onTouchHeader("BTN_CLOSE_BODY"); }, true},
        {"Back key", [](MenuAddIcons&) { DisplayManager::closeLastDialog(); }, true},
        {"hide with a completion",
         [](MenuAddIcons& s) { s.hide([] { FAIL() << "the shop's own steps run"; }); }, true},
        {"dim layer", [this](MenuAddIcons&) { tap(5, 5); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and is shared by the cases, so it starts again for
        // each.
        callbacks = 0;
        auto shop = openShop();
        ASSERT_TRUE(shop);
        c.close(*shop);
        c.close(*shop);
        frame(12);
        EXPECT_EQ(static_cast<bool>(listed<MenuAddIcons>()), !c.closes);
        EXPECT_EQ(callbacks, c.closes ? 1 : 0);
        // The dim layer left the shop open, so it is closed by hand here.
        if (!c.closes) {
            shop->closeDialog();
            frame(12);
        }
    }
}

// The queue goes from first, shop to first, shop, first; removing the head brings up the shop, and
// closing the shop brings up the last entry.
TEST_F(EggShopTest, TheQueuedModeWaitsItsTurnAndStepsTheQueueWhenClosed) {
    auto first = std::make_shared<BaseVexelDialog>("FIRST", PlaceholderDialog::emptyLayout());
    int comebacks = 0;
    WindowMonitor::addStack(first, [] {});
    WindowMonitor::activedialog();
    auto shop = openShop(MenuAddIcons::INGAME);
    ASSERT_TRUE(shop);
    EXPECT_EQ(MenuAddIcons::typeStore, "ingame");
    EXPECT_FALSE(shop->visible()) << "the queue's head is someone else";
    // This entry queues behind the shop; its callback shows that closing the shop moved the queue
    // on.
    WindowMonitor::addStack(first, [&comebacks] { ++comebacks; });
    WindowMonitor::removeStack();
    WindowMonitor::activedialog();
    frame(10);
    EXPECT_TRUE(shop->visible());
    shop->closeDialog();
    frame(12);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(comebacks, 1) << "the entry behind the shop comes up";
}

// The twelve frames are as long as a close takes elsewhere, so a shop that had started closing
// would be gone by the check.
TEST_F(EggShopTest, OfflineAPurchaseCreditsNothingKeepsTheShopAndShowsTheAlert) {
    auto shop = openShop();
    shop->onTouchHeaderObject(*pack(*shop, 1)->part("BTN_PINK"));
    frame(12);
    EXPECT_TRUE(listed<MenuAddIcons>());
    EXPECT_EQ(Config::iam->money(), 300);
    EXPECT_EQ(callbacks, 0);
    // The purchase is over even though it failed, so the shop is not left in its buying state.
    EXPECT_FALSE(shop->buying());
    EXPECT_NE(log().find("[store] pack 6 not granted: offline"), std::string::npos) << log();
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].message, texts["TEXT_STORE_UNAVAILABLE"]);
    // The chosen pack stays recorded after the refusal, with the bonus counted in.
    EXPECT_EQ(shop->dataBuy.buyEggsNumber, 14000);
    EXPECT_EQ(shop->dataBuy.price, "1490");
}

}  // namespace
}  // namespace nestora::test
