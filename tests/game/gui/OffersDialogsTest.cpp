// The offers' dialogs and elements on their built layouts: the discount offer, the bonus store
// and its cards, the best-result scene and its track, the booster unlock notice and the
// holiday gift.

#include <algorithm>

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/DiscountEgg.h"
#include "game/gui/dialogs/MenuBonusStore.h"
#include "game/gui/dialogs/MenuGiveDiscount.h"
#include "game/gui/dialogs/MenuNewYearBooster.h"
#include "game/gui/dialogs/MenuUnlockBooster.h"
#include "game/gui/dialogs/elements/BonusPack.h"
#include "game/gui/dialogs/elements/Bonus_Boostersgift.h"
#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore.h"
#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore2.h"
#include "game/gui/dialogs/elements/bonus/bestResult/BonusClip.h"
#include "tests/game/gui/ShopDialogsFixture.h"

namespace nestora::test {
namespace {

// Each test opens an offer by its key, taps parts of the built layout and then checks three things
// where they matter: what the player owns, whether the dialog is still listed and how often its
// callback ran.
class OffersDialogsTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        // Starts with no amulets, since one test buys one and checks that it is owned afterwards.
        UserAmuletes::setList(Json::array());
        // The store tests name rows by number and expect the prices of the shipped table, so a
        // change to that table changes their numbers too.
        Config::bestShop = shipped("bestShop");
    }
    // Keeps the fields of a given record but replaces its callback with the counter. The result is
    // null when no dialog of type T is listed after 12 frames.
    template <class T>
    std::shared_ptr<T> open(const std::string& key, std::shared_ptr<DialogData> record = nullptr) {
        if (!record) record = std::make_shared<DialogData>();
        record->callback = [this](const std::string&) { ++callbacks; };
        DisplayManager::openDialog(key, record);
        frame(12);
        return listed<T>();
    }
    std::shared_ptr<MenuBonusStore> openStore(int row) {
        auto record = std::make_shared<DialogData>();
        // The store takes its row number as text in the amuletName field.
        record->amuletName = std::to_string(row);
        return open<MenuBonusStore>(DisplayManager::SHOW_BONUS_STORE, record);
    }
    // Tells whether a part exists at all. A part that is built but hidden still counts.
    static bool built(const BaseConstructor& dialog, const std::string& partName) {
        return static_cast<bool>(dialog.part(partName));
    }

    // Counts over all dialogs opened in one test and is not reset between them.
    int callbacks = 0;
};

TEST_F(OffersDialogsTest, TheDiscountShowsItsPriceAndEggsAnOfferWithoutEggWasShowsZero) {
    // egg_was is left out on purpose: the old amount then reads "0" instead of failing.
    Config::longTimeBonusPrices = {{"real", "99 руб."}, {"egg", 5000}};
    auto offer = open<MenuGiveDiscount>(DisplayManager::SHOW_LONG_TIME_NOT_BUY);
    ASSERT_TRUE(offer);
    EXPECT_EQ(labelText(*offer, "TEXT_3_ADD_1"), "99 руб.");
    EXPECT_EQ(labelText(*offer, "TEXT_BUY22"), texts["TEXT_BUY_1"]);
    auto eggs = element<DiscountEgg>(*offer, "EGG_DISCOUNT");
    ASSERT_TRUE(eggs);
    EXPECT_EQ(labelText(*eggs, "TEXT_DISCOUNT1"), "0");
    EXPECT_EQ(labelText(*eggs, "TEXT_DISCOUNT2"), "5000");
}

TEST_F(OffersDialogsTest, WhileTheServerIsAskedBothButtonsWaitAndAClosedDialogTakesNothing) {
    // Set so that the end of the test can tell an untouched offer from one that was taken, which
    // would clear the flag.
    Config::longTimeNotBuy = true;
    Config::setIsOnline(true);  // online without a network: the question is never answered
    auto offer = open<MenuGiveDiscount>(DisplayManager::SHOW_LONG_TIME_NOT_BUY);
    ASSERT_TRUE(offer);
    tapPart(*offer, "BTN_PINK");
    EXPECT_TRUE(offer->isBusy);
    tapPart(*offer, "BTN_CLOSE_BODY");
    frame(20);
    ASSERT_EQ(listed<MenuGiveDiscount>(), offer) << "the close button waits too";
    // A direct close gets through while the dialog is busy, although the tap on its close button
    // did not.
    offer->closeDialog();  // the dim layer or the Back key
    // Checked before any frame runs, so the callback has to come from within closeDialog() and not
    // from the end of the closing animation.
    EXPECT_EQ(callbacks, 1) << "the callback runs first";
    frame(20);
    EXPECT_FALSE(listed<MenuGiveDiscount>());
    EXPECT_TRUE(Config::longTimeNotBuy) << "nothing taken";
    // The flag is static and would outlast this test, so it is put back.
    Config::setIsOnline(false);
}

TEST_F(OffersDialogsTest, OfflineTheOfferGoesOnAtOnceAndAStoreThatCannotGrantLeavesItStanding) {
    Config::longTimeNotBuy = true;
    Config::longTimeBonusPrices = {{"real", "99"}, {"egg", 5000}, {"egg_was", 3000}};
    auto offer = open<MenuGiveDiscount>(DisplayManager::SHOW_LONG_TIME_NOT_BUY);
    ASSERT_TRUE(offer);
    const int32_t coins = Config::iam->money();
    tapPart(*offer, "BTN_PINK");
    // Offline there is no wait: the flag is already down when the tap returns, with no extra
    // frame.
    EXPECT_FALSE(offer->isBusy) << "the answer came at once";
    EXPECT_NE(log().find("[store] discount not granted: offline"), std::string::npos);
    // The player gets a single alert, and the checks below show that neither the coins nor the
    // offer changed.
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(Config::iam->money(), coins);
    EXPECT_TRUE(Config::longTimeNotBuy);
    EXPECT_EQ(listed<MenuGiveDiscount>(), offer);
}

TEST_F(OffersDialogsTest, TheBonusStoreShowsItsRowAndASaleRowItsOrBuyRow) {
    struct Case {
        int row;
        bool pack;
        std::string price, oldPrice;
    };
    // The rows cover three shapes: a pack of three cards, a sale row with one amulet and no old
    // price, and a single booster with both prices.
    for (const Case& c :
         {Case{1, true, "900", "1200"}, Case{4, false, "2500", "0"}, Case{2, false, "1200", "1500"}}) {
        SCOPED_TRACE(c.row);
        auto store = openStore(c.row);
        ASSERT_TRUE(store);
        EXPECT_EQ(labelText(*store, "TEXT_NEWPRICE"), c.price);
        EXPECT_EQ(labelText(*store, "TEXT_OLDPRICE"), c.oldPrice);
        // The outer cards exist just for a pack. A single item uses the middle card alone and has
        // star splashes beside it.
        EXPECT_EQ(built(*store, "BONUS_PACK__1"), c.pack);
        EXPECT_EQ(built(*store, "BONUS_PACK__3"), c.pack);
        EXPECT_EQ(built(*store, "SPLASH_STARS_1__2"), !c.pack) << "a single card between star splashes";
        auto middle = element<BonusPack>(*store, "BONUS_PACK__2");
        ASSERT_TRUE(middle);
        if (c.pack) {
            EXPECT_EQ(middle->element().value("name", ""), "ball") << "item 2 of the pack";
            // The middle card of a pack must not catch touches itself.
            EXPECT_FALSE(store->part("BONUS_PACK__2")->object()->touchable());
        }
        if (c.row == 4) {
            EXPECT_EQ(middle->element().value("name", ""), "regeneration");
            EXPECT_FALSE(built(*middle, "TEXT_10_ADD_3")) << "an amulet card has no count";
        }
        if (c.row == 2) {
            // A booster card shows how many come with the purchase, unlike the amulet card of row
            // 4.
            EXPECT_EQ(labelText(*middle, "TEXT_10_ADD_3"), "x 5");
        }
        // Each store is closed before the next opens, so listed() finds the new row. Three passes
        // give the three callbacks counted below.
        store->closeDialog();
        frame(20);
    }
    EXPECT_EQ(callbacks, 3) << "every close runs the callback";
}

TEST_F(OffersDialogsTest, ExactlyThePriceBuysTheRowAtOnceTooFewOpensTheEggShop) {
    // The balance equals the price, the edge case of a purchase: 2500 - 2500 leaves 0 and the row
    // is still sold.
    Config::iam->setMoney(2500);
    auto store = openStore(4);  // the sale row sells its amulet for 2500
    ASSERT_TRUE(store);
    tapPart(*store, "BTN_PINK");
    EXPECT_EQ(Config::iam->money(), 0);
    EXPECT_TRUE(UserAmuletes::isHasAmulet("regeneration"));
    frame(20);
    EXPECT_FALSE(listed<MenuBonusStore>());
    EXPECT_EQ(callbacks, 1);

    // The balance is now 0 and row 2 costs 1200, so the same button leads to the egg shop.
    store = openStore(2);
    tapPart(*store, "BTN_PINK");
    frame(12);
    EXPECT_NE(BaseConstructor::dialogsList().find("MENU_ADD_COINS"), BaseConstructor::dialogsList().end());
    EXPECT_EQ(listed<MenuBonusStore>(), store) << "stays open behind the egg shop";
}

TEST_F(OffersDialogsTest, TheTagShowsTheBonusAndTheTrackLoopsOverAllButItsLastFrame) {
    BalanceData::for_bestResult = 500;
    auto scene = std::make_shared<BonusBestScore>();
    stage->addChild(scene);
    frame(12);
    auto tag = element<BonusClip>(*scene, "BIRD_BONUS_CLIP");
    ASSERT_TRUE(tag);
    EXPECT_EQ(labelText(*tag, "TEXT_BONUS_VOLUME"), "+500");
    auto track = element<BonusBestScore2>(*scene, "BIRD_BONUS2");
    ASSERT_TRUE(track);
    ASSERT_EQ(track->layout()->totalFrames(), 10);
    auto bird = scene->getBird();
    // After each display frame the track has shown frame curFrame() - 1.
    std::vector<int> shown;
    // The loop is nine frames long, so twelve samples in a row contain frame 9 within the first
    // nine, wherever playback stands at the start, and the frame after it as well.
    for (int i = 0; i < 12; ++i) {
        frame();
        shown.push_back(track->curFrame() - 1);
        // A frame without a BIRD_SMALL_GREEN entry checks nothing here.
        for (const auto& entry : track->layout()->frame(shown.back()))
            if (entry.name == "BIRD_SMALL_GREEN") {
                EXPECT_DOUBLE_EQ(bird->y(), entry.Y) << "the bird stands where the frame puts it";
            }
    }
    const auto nine = std::find(shown.begin(), shown.end(), 9);
    ASSERT_NE(nine, shown.end());
    // Both checks guard the read below: with frame 9 missing or last in the list, nine + 1 could
    // not be read.
    ASSERT_NE(nine + 1, shown.end());
    EXPECT_EQ(*(nine + 1), 1) << "after frame 9 comes frame 1 again";
    for (int f : shown) EXPECT_TRUE(f >= 1 && f <= 9) << f;
    // The scene is not closed directly. It has to hear this event by itself and be destroyed
    // within the next 12 frames.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::MENU_WON_CLOSE);
    frame(12);
    EXPECT_TRUE(scene->isDestroyed()) << "the won dialog's close hides the scene";
}

TEST_F(OffersDialogsTest, OfflineTheUnlockNoticeContinuesAndRunsTheCallbackOnce) {
    auto record = std::make_shared<DialogData>();
    record->boosterName = "pick";
    auto notice = open<MenuUnlockBooster>(DisplayManager::SHOW_UNLOCK_BOOSTER, record);
    ASSERT_TRUE(notice);
    EXPECT_EQ(labelText(*notice, "TEXT_TALK"), texts["TEXT_CONTINUE_SHARE"]);
    EXPECT_EQ(labelText(*notice, "TEXT_10_ADD_3"), "x3");
    EXPECT_FALSE(built(*notice, "TEXT_3_14"));
    tapPart(*notice, "BTN_PINK");
    // The second tap arrives while the notice is already closing. It must not run the callback
    // again, so the count stays at 1.
    tapPart(*notice, "BTN_CLOSE_BODY");
    frame(20);
    EXPECT_FALSE(listed<MenuUnlockBooster>());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(OffersDialogsTest, TheHolidayGiftShowsItsThreeBoostersAndClearsItsFlagOnClosing) {
    Config::showBonusBooster = true;
    // Kept for the last check, which compares the owned picks before and after the gift.
    const int32_t picks = UserBoosters::ownedCountByName("pick");
    auto gift = open<MenuNewYearBooster>(DisplayManager::MENU_NEW_YEAR_BOOSTER);
    ASSERT_TRUE(gift);
    // The order follows the part numbers: the first card holds 5 picks, the second 3 springs, the
    // third 1 rainbow.
    const std::vector<std::pair<std::string, int>> want = {{"pick", 5}, {"spring", 3}, {"rainbow", 1}};
    for (int n = 1; n <= 3; ++n) {
        // The class name is needed because the new variable is also called element and already
        // hides the inherited function inside its own initializer.
        auto element = ShopDialogsFixture::element<Bonus_Boostersgift>(
            *gift, "BONUS_BOOSTERSGIFT__" + std::to_string(n));
        ASSERT_TRUE(element) << n;
        ASSERT_TRUE(element->dataBooster()) << n;
        // Part names count from 1 and the list from 0, so for n = 2 the part BONUS_BOOSTERSGIFT__2
        // is compared with want[1], the spring.
        EXPECT_EQ(element->dataBooster()->name, want[static_cast<size_t>(n - 1)].first);
        EXPECT_EQ(element->dataBooster()->cout, want[static_cast<size_t>(n - 1)].second);
    }
    // Button 7 invites friends and leaves the gift open, while button 1 below closes it, and the
    // closing clears the flag.
    tapPart(*gift, "BTN_PINK__7");
    frame(12);
    EXPECT_EQ(listed<MenuNewYearBooster>(), gift) << "inviting friends keeps it open";
    tapPart(*gift, "BTN_PINK__1");
    frame(20);
    EXPECT_FALSE(listed<MenuNewYearBooster>());
    EXPECT_FALSE(Config::showBonusBooster);
    EXPECT_EQ(UserBoosters::ownedCountByName("pick"), picks) << "the gift changes no counts";
}

}  // namespace
}  // namespace nestora::test
