// The booster pack offers and the booster purchase dialog on their built layouts: the offer
// record, what an offer shows and announces, and what closing the dialog brings back for each
// opener, in and out of a level.

#include <gtest/gtest.h>

#include "game/figures/boosters/BoosterInfo.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gui/dialogs/DataBooster.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/MenuBuyBooster.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/dialogs/boosterPanel/BonusBooster.h"
#include "game/gui/dialogs/elements/Balloons.h"
#include "game/net/Connection.h"
#include "tests/game/gui/ShopDialogsFixture.h"

namespace nestora::test {
namespace {

// Drives booster offers from their raw JSON record up to the purchase dialog. The first test reads
// records straight from UserBoosters; the fixture's tests either put a single offer on the stage
// or open the whole dialog through DisplayManager, then run frames so that layouts, closings and
// queued dialogs take effect. Calling buyBooster() on an offer sends a BUY_BOOSTER event, which
// the fixture records and the open dialog turns into a purchase or the egg shop. Config,
// UserBoosters and MenuOutOfCombinations hold static state shared between tests, so tests that
// change the level or pet flags set them back.
TEST(DataBoosterTest, APackNumberPicksItsPackAndAnyOtherReadsPackOne) {
    // The three prices differ in form on purpose: a whole number, a fraction and a string. The
    // fraction is cut, not rounded, so 270.9 reads as 270, and "480" reads as the number 480.
    UserBoosters::setDataBoosters(nlohmann::json::parse(R"({"1": {"id": "1", "name": "pick", "need": 4,
        "pack_1": {"count": 3, "price": 150, "sale": 0}, "pack_2": {"count": 6, "price": 270.9, "sale": 10},
        "pack_3": {"count": 12, "price": "480", "sale": 20}}})"));
    struct Case {
        int32_t number;
        const char* type;
        int32_t cout, price, sale;
    };
    // 0 and 4 lie just outside the packs 1 to 3. They take pack_1's type, count, price and sale,
    // while nomber still holds 0 or 4, so nomber and type can disagree.
    for (const Case& c :
         {Case{1, "pack_1", 3, 150, 0}, Case{2, "pack_2", 6, 270, 10}, Case{3, "pack_3", 12, 480, 20},
          Case{0, "pack_1", 3, 150, 0}, Case{4, "pack_1", 3, 150, 0}}) {
        SCOPED_TRACE(c.number);
        const DataBooster offer = UserBoosters::getSaleBoosterById("1", c.number);
        EXPECT_EQ(offer.name, "pick");
        EXPECT_EQ(offer.boosterId, "1");
        EXPECT_EQ(offer.nomber, c.number) << "the number asked is kept";
        EXPECT_EQ(offer.type, c.type);
        EXPECT_EQ(offer.cout, c.cout);
        EXPECT_EQ(offer.price, c.price);
        EXPECT_EQ(offer.sale, c.sale);
    }
    // A negative number and a missing record both give a blank offer. Here the number asked is not
    // kept: -1 and 2 both end as 0, unlike the 0 and 4 above.
    for (const DataBooster& empty : {UserBoosters::getSaleBoosterById("1", -1), DataBooster(nullptr, 2)}) {
        EXPECT_EQ(empty.name, "");
        EXPECT_EQ(empty.type, "");
        EXPECT_EQ(empty.cout + empty.price + empty.sale + empty.nomber, 0);
    }
}

class BoosterOffersTest : public ShopDialogsFixture {
protected:
    // The listener goes in after the base set-up and captures this, so TearDown drops it before
    // the base fixture is taken down.
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        heard = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::BUY_BOOSTER, [this](const GameEvent& e) {
                // An event without a record is skipped, and a missing "buy" counts as false. The
                // record is copied into the list, so tests can read it after the event is gone.
                const auto* offer = e.data.ref<DataBooster>("dataBooster");
                if (offer) announced.push_back({e.data.data->value("buy", false), *offer});
            });
    }
    void TearDown() override {
        heard.reset();
        ShopDialogsFixture::TearDown();
    }

    // The record and the free flag are both in place before the offer joins the stage and its
    // first frame runs. The caller gets the offer after ten frames, with its parts ready to look
    // up.
    std::shared_ptr<BonusBooster> offerOn(const DataBooster& record, bool free = false) {
        auto offer = std::make_shared<BonusBooster>();
        offer->setDataBonusBooster(record);
        offer->free = free;
        stage->addChild(offer);
        frame(10);
        return offer;
    }
    // Fills a record by hand, without UserBoosters, so a test can pick figures that the stored
    // packs don't have. The type follows the number: 2 gives "pack_2".
    static DataBooster pack(int32_t number, int32_t count, int32_t price, int32_t sale) {
        DataBooster d;
        d.name = "pick";
        d.boosterId = "1";
        d.nomber = number;
        d.type = "pack_" + std::to_string(number);
        d.cout = count;
        d.price = price;
        d.sale = sale;
        return d;
    }

    // Opens the dialog the way the game does, through DisplayManager, and looks it up after twelve
    // frames. The result is null when no such dialog is listed, so a test that uses it relies on
    // the booster being known.
    std::shared_ptr<MenuBuyBooster> openShop(const std::string& name = "pick",
                                             DialogData::Callback callback = nullptr,
                                             std::optional<std::string> reason = std::nullopt) {
        auto record = std::make_shared<DialogData>();
        record->boosterName = name;
        record->callback = std::move(callback);
        record->reason = reason;
        DisplayManager::openDialog(DisplayManager::SHOW_SHOP_BOOSTER, record);
        frame(12);
        return listed<MenuBuyBooster>();
    }
    // The layout numbers its offers from 1, so n runs from 1 to 3 and matches the pack number.
    std::shared_ptr<BonusBooster> offerOf(const MenuBuyBooster& shop, int n) {
        return element<BonusBooster>(shop, "BONUS_BOOSTERS__" + std::to_string(n));
    }

    struct Announced {
        bool buy;
        DataBooster offer;
    };
    std::vector<Announced> announced;
    // Keeps the listener registered for as long as it is held; resetting it ends the recording.
    vexel::Subscription heard;
};

TEST_F(BoosterOffersTest, ThreeForFortyFiveWithoutSaleShowsCountAndPriceAndNoBalloons) {
    auto offer = offerOn(pack(1, 3, 45, 0));
    EXPECT_EQ(labelText(*offer, "TEXT_10_ADD_3"), "x3");
    EXPECT_EQ(labelText(*offer, "TEXT_3_14"), "45");
    EXPECT_TRUE(offer->part("COINS"));
    EXPECT_FALSE(offer->part("BALOONS1"));
    EXPECT_FALSE(offer->part("TEXT_FREE"));
}

TEST_F(BoosterOffersTest, ASalePackShowsItsFigureOnRedBalloonsForPackThreeAndGreenOnesOtherwise) {
    // Both passes use the same count, price and sale, so the pack number alone decides the colour:
    // 3 gives red, 1 gives green.
    for (int number : {3, 1}) {
        SCOPED_TRACE(number);
        auto offer = offerOn(pack(number, 12, 480, 20));
        auto balloons = element<Balloons>(*offer, "BALOONS1");
        ASSERT_TRUE(balloons);
        frame(2);
        EXPECT_EQ(labelText(*balloons, "TEXT_SKIDKA_VOLUME"), "-20%");
        EXPECT_EQ(static_cast<bool>(balloons->part("BONUS_RED_LENTA")), number == 3);
        EXPECT_EQ(static_cast<bool>(balloons->part("BONUS_BALL_RED__2")), number == 3);
        EXPECT_EQ(static_cast<bool>(balloons->part("BONUS_GREEN_LENTA")), number != 3);
        // Takes the offer off the stage so the next pass starts without it.
        offer->removeFromParent(true);
    }
}

TEST_F(BoosterOffersTest, ATapAnnouncesBuyWhenTheEggsCoverThePriceEqualIncluded) {
    // The price equals the 300 eggs the player starts with, so the first tap sits exactly on the
    // limit and 299 falls one short. Both taps are announced; only the buy flag differs.
    auto offer = offerOn(pack(2, 6, 300, 10));
    offer->buyBooster();
    Config::iam->setMoney(299);
    offer->buyBooster();
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_TRUE(announced[0].buy) << "exactly the price is enough";
    EXPECT_FALSE(announced[1].buy);
    EXPECT_EQ(announced[1].offer.price, 300) << "the same record";
    EXPECT_EQ(announced[1].offer.nomber, 2);
}

// The pack holds 3, yet a free offer shows "x1", since the count on the label does not come from
// the record. Its tap takes another path: a friend request goes to the log and no BUY_BOOSTER
// event is sent.
TEST_F(BoosterOffersTest, AFreeOfferShowsOneWithoutPriceAndOnlyAsksAFriend) {
    auto offer = offerOn(pack(1, 3, 150, 0), true);
    EXPECT_EQ(labelText(*offer, "TEXT_10_ADD_3"), "x1");
    EXPECT_FALSE(offer->part("TEXT_3_14"));
    EXPECT_FALSE(offer->part("COINS"));
    EXPECT_EQ(labelText(*offer, "TEXT_FREE"), texts["TEXT_GETFREE"]);
    offer->buyBooster();
    EXPECT_TRUE(announced.empty());
    EXPECT_NE(log().find("[WallPost] requestBooserFrend"), std::string::npos);
}

TEST_F(BoosterOffersTest, TheDialogShowsTheBoosterAndItsThreePacksRidingOnThePanel) {
    auto shop = openShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(labelText(*shop, "TEXT_AMULETH_NAME"), "«" + texts["name_pick"] + "»");
    EXPECT_EQ(labelText(*shop, "TEXT_USE_BUSTER"), texts["desc_pick"]);
    EXPECT_EQ(labelText(*shop, "TEXT_10_ADD_3"), "x3");
    EXPECT_EQ(labelText(*shop, "TEXT_3_14"), "150");
    // Each offer must sit 10 above the panel's own y. Comparing with the panel rather than a fixed
    // number ties the offers to wherever the panel came to rest.
    const double panelY = shop->part("POPUP_BLUE")->y();
    for (int n = 1; n <= 3; ++n) {
        auto offer = offerOf(*shop, n);
        ASSERT_TRUE(offer) << n;
        EXPECT_EQ(offer->dataBooster.nomber, n);
        EXPECT_EQ(offer->dataBooster.type, "pack_" + std::to_string(n));
        EXPECT_DOUBLE_EQ(shop->part("BONUS_BOOSTERS__" + std::to_string(n))->y(), panelY - 10);
    }
    EXPECT_EQ(offerOf(*shop, 2)->dataBooster.price, 270);
}

TEST_F(BoosterOffersTest, APurchaseOutsideALevelBuysClosesAndStepsTheQueueToTheStartDialog) {
    auto waiting = std::make_shared<BaseVexelDialog>("MENU_START", PlaceholderDialog::emptyLayout());
    int comebacks = 0;
    // The queue gets an entry without a dialog first and the start dialog second. Only the second
    // callback counts, so comebacks shows whether closing the shop reached it, and that it ran
    // once.
    WindowMonitor::addStack(nullptr, [] {});
    WindowMonitor::addStack(waiting, [&comebacks] { ++comebacks; });
    auto shop = openShop();
    offerOf(*shop, 1)->buyBooster();
    frame(12);
    EXPECT_FALSE(listed<MenuBuyBooster>());
    EXPECT_EQ(UserBoosters::getCountByName("pick"), 3);
    // 300 eggs less the 150 of pack 1 leaves 150.
    EXPECT_EQ(Config::iam->money(), 150);
    EXPECT_EQ(comebacks, 1) << "the start dialog comes back";
    EXPECT_FALSE(BoosterManager::savedBooster()) << "nothing armed outside a level";
}

TEST_F(BoosterOffersTest, TheOpenersCallbackRunsAfterEveryCloseExceptOnThePetScreen) {
    for (bool pet : {false, true}) {
        SCOPED_TRACE(pet);
        int reopened = 0;
        // Set before the dialog opens, so the flag holds for the whole life of the dialog, its
        // close included.
        Config::isTamagotchi = pet;
        auto shop = openShop("ball", [&reopened](const std::string&) { ++reopened; });
        shop->onTouchHeader("BTN_CLOSE_BODY");
        frame(12);
        EXPECT_EQ(reopened, pet ? 0 : 1);
    }
    Config::isTamagotchi = false;
}

TEST_F(BoosterOffersTest, TheEggShopsCloseBuysTheWaitingOfferOnlyWithEnoughEggs) {
    for (int32_t eggsInShop : {100, 400}) {
        SCOPED_TRACE(eggsInShop);
        Config::iam->setMoney(100);
        // Empties the player's boosters so each pass counts from 0; otherwise a purchase in one
        // pass would show up in the next.
        UserBoosters::setList(Json::array());
        auto shop = openShop();
        offerOf(*shop, 1)->buyBooster();
        frame(12);
        auto eggs = listed<MenuAddIcons>();
        ASSERT_TRUE(eggs) << "too few eggs: the egg shop";
        EXPECT_TRUE(listed<MenuBuyBooster>()) << "the booster dialog stays beneath";
        Config::iam->setMoney(eggsInShop);
        eggs->closeDialog();
        frame(14);
        // Pack 1 costs 150. With 100 eggs nothing is bought, the 100 stay and the booster dialog
        // remains open. With 400 the waiting offer goes through without a second tap: 250 eggs are
        // left, 3 boosters are owned and the dialog closes.
        const bool bought = eggsInShop >= 150;
        EXPECT_EQ(UserBoosters::getCountByName("pick"), bought ? 3 : 0);
        EXPECT_EQ(Config::iam->money(), bought ? eggsInShop - 150 : eggsInShop);
        EXPECT_EQ(static_cast<bool>(listed<MenuBuyBooster>()), !bought);
        // After the pass without a purchase the dialog is still open, so it is closed by hand
        // before the next pass opens its own.
        if (auto still = listed<MenuBuyBooster>()) {
            still->closeDialog();
            frame(12);
        }
    }
}

TEST_F(BoosterOffersTest, AnotherDialogOrTheLevelsEndClosesItButTheEggShopDoesNot) {
    auto shop = openShop();
    DisplayManager::openDialog(DisplayManager::SHOW_BUY_COINS_GOLD);
    frame(2);
    // typeShow is read here because a closing dialog can stay listed for some frames; the checks
    // that expect it gone wait twelve frames first.
    EXPECT_NE(shop->typeShow, BaseConstructor::HIDE) << "the egg shop is excepted";
    listed<MenuAddIcons>()->closeDialog();
    frame(12);
    DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
    frame(12);
    EXPECT_FALSE(listed<MenuBuyBooster>());
    DisplayManager::closeLastDialog();
    frame(12);

    // A fresh dialog for the second cause: the event for a lost level closes it without another
    // dialog opening.
    openShop();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::LOOSE_GAME_END);
    frame(12);
    EXPECT_FALSE(listed<MenuBuyBooster>());
}

TEST_F(BoosterOffersTest, FromTheOutOfCombinationsOfferClosingBringsItBackButAPurchaseDoesNot) {
    Config::isIngame = true;
    Config::gameIsOver = true;  // the dead field's end is waiting: nothing arms
    // A level that lists boosters: the offer can come back.
    defineLevel(1, 10, {{"type", "blue"}, {"eggsCount", 3}, {"boosters", Json::array({1})}});
    Config::iam->setLastLocaton(1);
    Config::iam->setLastLevl(10);
    // The saved record is what lets the offer return. Closing without a purchase reopens the offer
    // and keeps this same record, while a purchase clears it, so nothing comes back.
    auto saved = std::make_shared<DialogData>();
    MenuOutOfCombinations::savedDialogData = saved;
    auto shop = openShop("pick", nullptr, Connection::BUY_FROM_BOOSTER_NO_COMBIBNATIONS);
    EXPECT_EQ(shop->from, "no_combo");
    shop->onTouchHeader("BTN_BLUE_4");
    frame(12);
    EXPECT_TRUE(listed<MenuOutOfCombinations>()) << "the offer is back";
    EXPECT_EQ(MenuOutOfCombinations::savedDialogData, saved);
    DisplayManager::closeLastDialog();
    frame(12);

    // Set again so the purchase half starts with an offer waiting, just as the first half did.
    MenuOutOfCombinations::savedDialogData = saved;
    shop = openShop();
    offerOf(*shop, 1)->buyBooster();
    frame(12);
    EXPECT_FALSE(MenuOutOfCombinations::savedDialogData);
    EXPECT_FALSE(listed<MenuOutOfCombinations>());
    Config::isIngame = false;
}

TEST_F(BoosterOffersTest, APurchaseInALevelArmsTheBoosterAtOnce) {
    Config::isIngame = true;
    Config::gameIsOver = false;
    auto shop = openShop();
    offerOf(*shop, 1)->buyBooster();
    // Checked before any frame runs, so arming must happen inside buyBooster() itself and not when
    // the dialog has closed. An unset booster reads as "" and fails the comparison.
    EXPECT_EQ(BoosterManager::savedBooster().value_or(""), "pick");
    frame(12);
    Config::isIngame = false;
    Config::gameIsOver = true;
}

TEST_F(BoosterOffersTest, AnUnknownBoosterLogsOnceAndMakesNoDialog) {
    DisplayManager::openDialog(DisplayManager::SHOW_SHOP_BOOSTER, [] {
        auto r = std::make_shared<DialogData>();
        r->boosterName = "nosuch";
        return r;
    }());
    frame(2);
    EXPECT_FALSE(listed<MenuBuyBooster>());
    const std::string text = log();
    const auto first = text.find("No have booster with name - nosuch");
    // Must stop the test when the text is missing: npos + 1 wraps to 0, and the search below would
    // then start from the beginning and pass.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("No have booster with name - nosuch", first + 1), std::string::npos);
}

}  // namespace
}  // namespace nestora::test
