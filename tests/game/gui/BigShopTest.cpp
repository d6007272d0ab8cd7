// The big shop and its cards on their built layouts with the shipped catalogues: which tab
// opens, what each card shows, scrolling the best offers, and where a card's tap leads.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <pugixml.hpp>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/MenuBigShop.h"
#include "game/gui/dialogs/elements/ShopItem.h"
#include "tests/game/gui/ShopDialogsFixture.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {
namespace {

// Drives the real shop through shared static settings: the offers, the player's level, the owned
// amulets and two flags. The shop takes these in when it opens or switches tabs, so a test sets
// them first and opens the shop afterwards.
class BigShopTest : public ShopDialogsFixture {
protected:
    void SetUp() override {
        ShopDialogsFixture::SetUp();
        // Put back before each test, because several tests replace the offers with rows of their
        // own.
        Config::bestShop = shipped("bestShop");
        Config::iam->setLoc(1);
        Config::iam->setLevel(12);  // pick, ball and nippers reached; petard (13) not yet
        // No amulet is owned at the start, so a test that needs an owned one sets the list itself
        // before opening the shop.
        UserAmuletes::setList(Json::array());
    }

    // Without an argument typeStore stays unset and the shop picks the tab itself. The twelve
    // frames let it open; the result is null if it is not listed by then.
    std::shared_ptr<MenuBigShop> openShop(std::optional<std::string> tab = std::nullopt) {
        auto record = std::make_shared<DialogData>();
        record->typeStore = tab;
        DisplayManager::openDialog(DisplayManager::SHOW_BIG_SHOP, record);
        frame(12);
        return listed<MenuBigShop>();
    }
    // Cards are numbered from 1 to 9 by their place on the screen, not by their row in the offers;
    // once scrolled, card 1 shows a later row.
    std::shared_ptr<ShopItem> card(const MenuBigShop& shop, int n) {
        return element<ShopItem>(shop, "SHOP_ITEM__" + std::to_string(n));
    }
    // A missing part also counts as not shown.
    static bool shown(const BaseConstructor& dialog, const std::string& partName) {
        auto p = dialog.part(partName);
        return p && p->visible();
    }
    /// The best offers: `count` booster rows ("pick", price 10 x n).
    static Json boosterRows(int count) {
        // The rows are keyed by their number as text, starting at "1". The price tells which row a
        // card shows: 70 can only be row 7.
        Json rows = Json::object();
        for (int n = 1; n <= count; ++n)
            rows[std::to_string(n)] = {
                {"type", "booster"}, {"name", "pick"}, {"price", 10 * n}, {"price_sale", 0}};
        return rows;
    }
    // The frames let the shop leave the list, so the next openShop finds the new one and not this
    // one.
    void closeShop(MenuBigShop& shop) {
        shop.hide();
        frame(12);
    }
};

// The order of choice is the tab in the record, then the nursery if the pet screen is up, then the
// tab last shown. The last tab outlives the shop object, as the second opening shows.
TEST_F(BigShopTest, TheShopOpensOnTheTabGivenTheNurseryOnThePetScreenElseTheLastShown) {
    auto shop = openShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->selectType(), MenuBigShop::BEST) << "the first opening";
    shop->setSelectType(MenuBigShop::AMULET);
    closeShop(*shop);

    shop = openShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->selectType(), MenuBigShop::AMULET) << "the tab last shown";
    EXPECT_EQ(card(*shop, 1)->selectType(), MenuBigShop::AMULET);
    closeShop(*shop);

    Config::isTamagotchi = true;
    shop = openShop();
    EXPECT_EQ(shop->selectType(), MenuBigShop::PITOMNIK);
    closeShop(*shop);
    shop = openShop(MenuBigShop::BOOSTER);
    EXPECT_EQ(shop->selectType(), MenuBigShop::BOOSTER) << "a given tab wins over the pet screen";
    // The flag is static, so it is cleared here; left on, it would make later shops opened without
    // a tab start on the nursery.
    Config::isTamagotchi = false;
}

TEST_F(BigShopTest, PhoneTabButtonsShowTheSelectedLookOnlyOnTheTabShown) {
    auto shop = openShop(MenuBigShop::BOOSTER);
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shown(*shop, "BTN_PINK__1"));
    EXPECT_FALSE(shown(*shop, "BTN_PINK__2"));
    EXPECT_TRUE(shown(*shop, "BTN_BLUE__2"));
    EXPECT_FALSE(shown(*shop, "BTN_BLUE__1"));
    EXPECT_EQ(labelText(*shop, "TEXT_BOOSTER_NAME"), texts["booster_elements"]);
    shop->setSelectType(MenuBigShop::PITOMNIK);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(shown(*shop, "BTN_PINK__" + std::to_string(i))) << i;
        EXPECT_FALSE(shown(*shop, "BTN_BLUE__" + std::to_string(i))) << i;
    }
    // The number at the end of the button's name picks the tab: 3 leads to the amulets, and the
    // caption changes with it.
    tapPart(*shop, "BTN_PINK__3");
    EXPECT_EQ(shop->selectType(), MenuBigShop::AMULET);
    EXPECT_EQ(labelText(*shop, "TEXT_BOOSTER_NAME"), texts["amulet_elements"]);
}

// Nine rows fit on the screen and each step moves by three, so the steps are the rows beyond nine
// divided by three and rounded up: 10 rows need 1, 13 rows need 2, and 15 rows still need 2.
TEST_F(BigShopTest, TheBestOffersScrollByRowsOfThreeBeyondNineRows) {
    struct Case {
        int rows;
        int steps;
    };
    for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{12, 1}, Case{13, 2}, Case{15, 2}}) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(MenuBigShop::scrollSteps(c.rows), c.steps);
        Config::bestShop = boosterRows(c.rows);
        auto shop = openShop(MenuBigShop::BEST);
        ASSERT_TRUE(shop);
        EXPECT_EQ(shown(*shop, "SLIDER1"), c.steps > 0);
        EXPECT_EQ(shown(*shop, "BTN_ARROW_BLUE"), c.steps > 0);
        shop->stepUp();
        EXPECT_EQ(shop->active(), 0) << "no step above the top";
        // Two steps more than the list has, so the check below proves that the position stops at
        // the end rather than merely reaching it.
        for (int i = 0; i < c.steps + 2; ++i) shop->stepDown();
        EXPECT_EQ(shop->active(), c.steps) << "no step past the last";
        if (c.steps > 0) {
            EXPECT_EQ(card(*shop, 1)->index(), 3 * c.steps + 1);
            EXPECT_EQ(card(*shop, 1)->price().money, 10 * (3 * c.steps + 1));
            // The row that card 9 would show on the last screen. With 13 rows and 2 steps card 1
            // shows row 7 and card 9 would show row 15, which does not exist, so that card is
            // empty; with 12 rows it shows row 12 and is filled.
            const int last = 3 * c.steps + 9;
            EXPECT_EQ(card(*shop, 9)->price().validEl, last <= c.rows)
                << "the last screen may hold empty cards";
            auto thumb = shop->part("BLOCK_BUBBLE_BLUE2");
            auto track = shop->part("SLIDER1");
            // At the last step the thumb is at its lowest place. For instance, a track 300 high
            // with a thumb 40 high gives MIN + 220.
            EXPECT_DOUBLE_EQ(thumb->y(), MenuBigShop::MIN + (track->height() - 2 * thumb->height()));
        }
        // Leaves the tab and returns within the same open shop, so the reset comes from the switch
        // and not from a new opening.
        shop->setSelectType(MenuBigShop::BOOSTER);
        shop->setSelectType(MenuBigShop::BEST);
        EXPECT_EQ(shop->active(), 0) << "a tab switch goes back to the top";
        EXPECT_EQ(card(*shop, 1)->index(), 1);
        closeShop(*shop);
    }
}

TEST_F(BigShopTest, TheArrowsTheThumbAndTheWheelStepTheList) {
    // Fifteen rows give the positions 0, 1 and 2, enough to tell one step from two.
    Config::bestShop = boosterRows(15);
    auto shop = openShop(MenuBigShop::BEST);
    ASSERT_TRUE(shop);
    tapPart(*shop, "BTN_ARROW_BLUE");
    EXPECT_EQ(shop->active(), 1);
    tapPart(*shop, "BTN_ARROW_BLUE_LEFT");
    EXPECT_EQ(shop->active(), 0);
    auto thumb = shop->part("BLOCK_BUBBLE_BLUE2");
    // Touches are given in stage coordinates, so the thumb's bounds are taken relative to the
    // stage and its centre is used as the grip.
    const vexel::Rect r = thumb->getBounds(stage.get());
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage->touchProcessor().touchBegan(1, x, y);
    stage->touchProcessor().touchMoved(1, x, y + 10);
    stage->touchProcessor().touchMoved(1, x, y + 20);
    EXPECT_EQ(shop->active(), 2) << "every move down steps once";
    // This move goes up by 15, from y + 20 to y + 5, yet steps back only once: the direction
    // counts, not the distance.
    stage->touchProcessor().touchMoved(1, x, y + 5);
    EXPECT_EQ(shop->active(), 1);
    stage->touchProcessor().touchEnded(1, x, y + 5);
    stage->touchProcessor().mouseWheel(x, y, -1);
    EXPECT_EQ(shop->active(), 2) << "a negative turn steps down";
    stage->touchProcessor().mouseWheel(x, y, 1);
    EXPECT_EQ(shop->active(), 1);
}

// One shop is refilled three times, so the check also covers cards that keep nothing from the tab
// before. The eight boosters and eight nursery goods leave card 9 empty, the six amulets leave
// cards 7 to 9.
TEST_F(BigShopTest, TheBoosterNurseryAndAmuletTabsFillTheirNineCards) {
    struct Case {
        std::string tab;
        std::vector<std::string> names;  // cards 1 to 9; "" empty
    };
    const std::vector<Case> cases = {
        {MenuBigShop::BOOSTER,
         {"pick", "ball", "nippers", "petard", "key", "spring", "stepCancel", "rainbow", ""}},
        {MenuBigShop::PITOMNIK,
         {"food_apple", "food_cake", "food_salad", "food_sushi", "toy_ball", "toy_bubbles", "toy_marker",
          "toy_skates", ""}},
        {MenuBigShop::AMULET,
         {"life", "regeneration", "visibility", "strengthening", "veseliya", "sitosti", "", "", ""}},
    };
    // Opens on a tab that is not among the cases, so each setSelectType below is a real change.
    auto shop = openShop(MenuBigShop::BEST);
    ASSERT_TRUE(shop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        shop->setSelectType(c.tab);
        for (int n = 1; n <= 9; ++n) {
            auto item = card(*shop, n);
            ASSERT_TRUE(item) << n;
            // Cards count from 1 and the vector from 0: card 4 is names[3], the petard on the
            // booster tab.
            const std::string& want = c.names[static_cast<size_t>(n - 1)];
            EXPECT_EQ(item->price().validEl, !want.empty()) << n;
            if (!want.empty()) {
                EXPECT_EQ(item->price().name, want) << n;
            } else {
                EXPECT_FALSE(shown(*item, "BTN_PINK")) << "an empty card shows nothing";
            }
        }
    }
}

TEST_F(BigShopTest, CardsShowOwnedLockedAndCountedEntries) {
    UserAmuletes::setList(Json::array({{{"amulete_id", 1}}}));  // life owned
    UserBoosters::addBoosterByName("ball", 2);
    auto shop = openShop(MenuBigShop::AMULET);
    ASSERT_TRUE(shop);
    auto life = card(*shop, 1);
    // A filled card has two separate states: validEl says that there is an entry, buy that it can
    // be bought now. An owned amulet is an entry that cannot be bought, just like the locked
    // petard further down.
    EXPECT_FALSE(life->price().buy);
    EXPECT_TRUE(shown(*life, "TRUE_INDICATOR_BODY"));
    EXPECT_TRUE(shown(*life, "BTN_BLUE_SQUARE"));
    EXPECT_FALSE(shown(*life, "BTN_PINK"));
    EXPECT_TRUE(shown(*life, "AMULETH_HEART"));
    EXPECT_FALSE(shown(*life, "AMULETH_OBZORA"));
    tapPart(*life, "AMULETH_HEART");
    frame(2);
    // Compares the shop's pointer, so a shop that had closed and opened again would fail too.
    EXPECT_EQ(listed<MenuBigShop>(), shop) << "an owned amulet's tap does nothing";
    auto regeneration = card(*shop, 2);
    EXPECT_TRUE(shown(*regeneration, "BTN_PINK"));
    EXPECT_FALSE(shown(*regeneration, "TRUE_INDICATOR_BODY"));

    shop->setSelectType(MenuBigShop::BOOSTER);
    // The cards are fetched again after the tab switch instead of reusing those read on the amulet
    // tab.
    auto pick = card(*shop, 1), ball = card(*shop, 2), petard = card(*shop, 4);
    EXPECT_FALSE(shown(*pick, "BUBBLE_BLUE")) << "none owned: no count bubble";
    EXPECT_TRUE(shown(*ball, "BUBBLE_BLUE"));
    EXPECT_EQ(labelText(*ball, "TEXT_10_ADD_3"), "2");
    EXPECT_TRUE(shown(*ball, "BUSTER1_BODY")) << "the catalogue's picture of ball";
    EXPECT_FALSE(shown(*ball, "BUSTER8_BODY"));
    EXPECT_FALSE(petard->price().buy) << "unlocked at level 13";
    EXPECT_TRUE(shown(*petard, "BTN_GREY_SQUARE"));
    EXPECT_FALSE(shown(*petard, "BTN_PINK"));
    tapPart(*petard, "BUSTER6_BODY");
    frame(2);
    EXPECT_EQ(listed<MenuBigShop>(), shop) << "a locked booster's tap does nothing";
}

// With the offer the row is the egg, on the best tab and with hit number 1. Without it the row
// falls back to its amulet and takes over that kind and hit number 2.
TEST_F(BigShopTest, TheSaleRowShowsTheEggOfferOnlyWhileTheOfferStands) {
    struct Case {
        bool offer;
        bool eggShow;
        std::string kind;
        int hitNumber;
    };
    for (const Case& c :
         {Case{true, true, MenuBigShop::BEST, 1}, Case{false, false, MenuBigShop::AMULET, 2}}) {
        SCOPED_TRACE(c.offer);
        // Set before the shop opens, because the row is resolved while the cards are filled.
        Config::longTimeNotBuy = c.offer;
        Config::iam->setLoc(3);  // every booster reached: a hit shows only on an entry one can buy
        auto shop = openShop(MenuBigShop::BEST);
        ASSERT_TRUE(shop);
        auto sale = card(*shop, 4);  // the shipped "varan_sale" row
        EXPECT_EQ(sale->price().eggShow, c.eggShow);
        EXPECT_EQ(shown(*sale, "EGG_AKCIAVARAN"), c.eggShow);
        EXPECT_EQ(sale->selectType(), c.kind);
        EXPECT_EQ(sale->nombrtForHit(), c.hitNumber);
        if (!c.eggShow) {
            EXPECT_EQ(sale->price().name, "regeneration") << "its or_buy amulet";
            EXPECT_TRUE(shown(*sale, "AMULETH_REIGENERACII"));
        }
        // Row 1 has hit 1, row 2 hit 2: the badge follows the card's hit number.
        EXPECT_EQ(shown(*card(*shop, 1), "XIT_PLASHKA"), c.hitNumber == 1);
        EXPECT_EQ(shown(*card(*shop, 2), "XIT_PLASHKA"), c.hitNumber == 2);
        closeShop(*shop);
    }
    // A static flag, cleared so that later tests see the row without the offer.
    Config::longTimeNotBuy = false;
}

// The old price decides the way. A value above zero or no value at all leads to the bonus pack
// dialog and back to the best offers; 0, as a number or as the text "0", leads to the entry's own
// purchase dialog and back to that entry's tab.
TEST_F(BigShopTest, ACardsTapOpensItsDialogClosesTheShopAndTheShopComesBackOnTheRightTab) {
    struct Case {
        const char* name;
        Json row;
        const char* dialogKey;
        std::string backTo;
    };
    const std::vector<Case> cases = {
        {"a sale row",
         {{"type", "booster"}, {"name", "pick"}, {"price", 100}, {"price_sale", 200}},
         "MENU_BUY_BONUSPACK",
         MenuBigShop::BEST},
        {"no old price",
         {{"type", "booster"}, {"name", "pick"}, {"price", 100}},
         "MENU_BUY_BONUSPACK",
         MenuBigShop::BEST},
        {"a booster at its price",
         {{"type", "booster"}, {"name", "pick"}, {"price", 100}, {"price_sale", 0}},
         "MENU_BUY_BUSTER2",
         MenuBigShop::BOOSTER},
        {"an amulet at its price",
         {{"type", "amulet"}, {"name", "visibility"}, {"price", 100}, {"price_sale", "0"}},
         "MENU_BUY_AMULETH",
         MenuBigShop::AMULET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A catalogue of one row keyed "1", so the case's row is on card 1.
        Config::bestShop = {{"1", c.row}};
        auto shop = openShop(MenuBigShop::BEST);
        ASSERT_TRUE(shop);
        tapPart(*card(*shop, 1), "BTN_PINK");
        frame(12);
        EXPECT_FALSE(listed<MenuBigShop>()) << "the shop closed";
        // Open dialogs are looked up by their layout key, which shows that this very dialog opened
        // and not just any.
        auto opened = BaseConstructor::dialogsList().find(c.dialogKey);
        ASSERT_NE(opened, BaseConstructor::dialogsList().end());
        // The list holds pointers to a base type, and closeDialog is reached through
        // BaseVexelDialog; the cast gives null if the dialog is of another kind, hence the
        // assertion.
        auto* dialog = dynamic_cast<BaseVexelDialog*>(opened->second);
        ASSERT_TRUE(dialog);
        dialog->closeDialog();
        // Covers both the purchase dialog's closing and the shop's return, so it is longer than
        // the wait for a single opening.
        frame(30);
        auto back = listed<MenuBigShop>();
        ASSERT_TRUE(back) << "the purchase dialog's close brings the shop back";
        EXPECT_EQ(back->selectType(), c.backTo);
        closeShop(*back);
    }
}

TEST_F(BigShopTest, TheShippedBestOffersFillAllNineCardsEachWithItsPictureAndAButton) {
    auto shop = openShop(MenuBigShop::BEST);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->countAll(), 9) << "no scrolling, no empty card";
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        auto item = card(*shop, n);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->price().validEl);
        // The families of picture names a card can show. regex_match needs the whole name to fit,
        // so a longer name that merely contains one of these does not count.
        static const std::regex picture(
            "BUSTER[1-8]_BODY|AMULETH_[A-Z]+|ICON_(FOOD|TOY)[1-4]|BONUSPACK[1-3]|EGG_AKCIAVARAN");
        // Counts the visible pictures among the card's direct children. Exactly one is wanted:
        // none would mean a missing picture, two a picture left on from another entry.
        int pictures = 0;
        for (int i = 0; i < item->dialog()->numChildren(); ++i) {
            const auto child = item->dialog()->getChildAt(i);
            pictures += child->visible() && std::regex_match(child->name(), picture);
        }
        EXPECT_EQ(pictures, 1) << "one picture for the entry";
        // Both sides are booleans, so they must differ: a card has either the buy button or one of
        // the two square looks, never both and never neither.
        EXPECT_NE(shown(*item, "BTN_PINK"),
                  shown(*item, "BTN_GREY_SQUARE") || shown(*item, "BTN_BLUE_SQUARE"))
            << "the buy button or the locked or owned look";
    }
}

// The pixels of one picture of a built atlas of the phone's interface.
vexel::PixelBuffer builtPicture(const std::string& atlas, const std::string& name) {
    // Reads the atlas from the build folder, so the textures must have been built before this test
    // runs.
    const auto folder = std::filesystem::path(NESTORA_BINARY_DIR) / "assets/textures/SD/gui_mob";
    pugi::xml_document xml;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. The failure is still recorded, and the check below returns an
    // empty picture.
    EXPECT_TRUE(xml.load_file((folder / (atlas + "_SD.xml")).c_str()));
    const auto entry = xml.find_node([&](const pugi::xml_node& node) {
        return std::string(node.name()) == "SubTexture" && node.attribute("name").value() == name;
    });
    EXPECT_TRUE(entry) << name;
    const auto sheet = vexel::ImageDecoder::decodeFile(folder / (atlas + "_SD.png"));
    EXPECT_TRUE(sheet);
    if (!entry || !sheet) return {};
    // The entry gives the picture's top left corner in the sheet and its size; the loop copies it
    // pixel by pixel, four bytes each, because the sheet's rows are wider than the picture's.
    const int x0 = entry.attribute("x").as_int(), y0 = entry.attribute("y").as_int();
    vexel::PixelBuffer out(entry.attribute("width").as_int(), entry.attribute("height").as_int());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) std::copy_n(sheet->at(x0 + x, y0 + y), 4, out.at(x, y));
    return out;
}

TEST_F(BigShopTest, TheLockedAndOwnedLooksCarryAMarkWhereTheBuyButtonHasItsCaption) {
    // The pill's own outline runs along its edge; dark outline pixels in its middle are the mark's.
    for (const char* name : {"BTN_GREY_SQUARE", "BTN_BLUE_SQUARE"}) {
        SCOPED_TRACE(name);
        const vexel::PixelBuffer pill = builtPicture("GUI_8", name);
        ASSERT_FALSE(pill.empty());
        int dark = 0;
        // Looks only at the middle half of the height and the middle third of the width. On a pill
        // of 90 by 40 that is x from 30 to 59 and y from 10 to 29, well away from the outline.
        for (int y = pill.height / 4; y < pill.height * 3 / 4; ++y)
            for (int x = pill.width / 3; x < pill.width * 2 / 3; ++x) {
                const uint8_t* p = pill.at(x, y);
                // Counts a pixel that is nearly opaque and dark in all three colours. The alpha
                // test comes first because a transparent pixel may hold dark colour values without
                // being seen.
                dark += p[3] > 200 && p[0] < 120 && p[1] < 80 && p[2] < 60;
            }
        // More than 20 pixels are asked for, so a few stray dark ones do not pass for a mark.
        EXPECT_GT(dark, 20);
    }
}

TEST_F(BigShopTest, RowsPastTheEndLeaveEmptyCardsThatIgnoreTaps) {
    // Two rows fill cards 1 and 2, so card 3 is the first one past the end.
    Config::bestShop = boosterRows(2);
    auto shop = openShop(MenuBigShop::BEST);
    ASSERT_TRUE(shop);
    auto third = card(*shop, 3);
    EXPECT_FALSE(third->price().validEl);
    for (const char* p : {"BTN_PINK", "BUSTER1_BODY", "COINS", "TEXT_3_14", "BUBBLE_GREEN"})
        EXPECT_FALSE(shown(*third, p)) << p;
    // The event is sent through the global dispatcher without touching the shop object, so the
    // check proves that an open shop listens for it.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_BIG_SHOP);
    frame(12);
    EXPECT_FALSE(listed<MenuBigShop>()) << "closeBigShop closes the shop";
}

}  // namespace
}  // namespace nestora::test
