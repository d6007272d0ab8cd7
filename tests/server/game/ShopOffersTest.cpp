// The offers the game server decides from its settings: the discount and its grant, the timed
// sale, the best-result bonus and the holiday gift, each off until its key is set.

#include <gtest/gtest.h>

#include "server/game/ShopOffers.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using json = nlohmann::json;

// Seconds in a day, the unit of the fixture's clock.
constexpr std::int64_t kDay = 86400;

// Reads with defaults, so an entry lacking its id or count is passed over or counted as 0 instead
// of throwing.
std::int64_t boosterCount(const json& list, const std::string& id) {
    for (const auto& b : list)
        if (b.value("booster_id", std::string()) == id) return b.value("count", std::int64_t{0});
    return 0;
}

// Unlike a fixture that starts the server in SetUp, this one leaves start() to each test, which
// first fills in the offers it wants.
class ShopOffersTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // With no daily coins or boosters, the balances and counts below change through the offers
        // alone.
        figureOverrides["dailyBonuses"] = {{"1", {{"money", 0}, {"bonusId", 0}, {"bonusId2", 0}}}};
    }
    json login(const std::string& id = "101") {
        return send(id, "auth", {{"friends_list", ""}, {"udid", "dev-" + id}}).reply;
    }
    // The server answers with the text "0" or "1"; "?" marks a reply without the key, so a missing
    // answer cannot pass for a refusal.
    std::string canBuy(const std::string& id = "101") {
        return send(id, "check_can_buy_discount").reply.value("can_buy_discount", std::string("?"));
    }
    // Plays level 1-1 with one star each time, so the score is what differs between two calls. The
    // clock moves 10 seconds between start and end; the tests that use this also set
    // minLevelSeconds to 0.
    json endGame(const std::string& id, std::int64_t score) {
        send(id, "new_game");
        now += 10;
        return send(id, "end_game", {{"loc", 1}, {"level", 1}, {"score", score}, {"star", 1}, {"success", 1}})
            .reply;
    }
};

TEST(ShopOffersSettingsTest, EachOfferIsOffUnlessItsKeyIsWhole) {
    struct Case {
        const char* name;
        json config;
        bool discount, bonus, gift;
        int saleHours;
    };
    // A faulty key switches off its own offer without an error: a discount without its "real"
    // price or with negative days is dropped whole, text in place of true counts as false, and -5
    // sale hours become 0.
    const std::vector<Case> cases = {
        {"none", json::object(), false, false, false, 0},
        {"all",
         {{"discount_offer", {{"after_days", 3}, {"real", "99 руб."}, {"egg", 5000}, {"egg_was", 3000}}},
          {"sale_hours", 24},
          {"best_result_bonus", true},
          {"holiday_gift", {{"from", "12-20"}, {"to", "01-10"}}}},
         true,
         true,
         true,
         24},
        {"an offer without a price",
         {{"discount_offer", {{"after_days", 3}, {"egg", 5000}}}},
         false,
         false,
         false,
         0},
        {"negative days",
         {{"discount_offer", {{"after_days", -1}, {"real", "1"}, {"egg", 5}}}},
         false,
         false,
         false,
         0},
        {"a month 13", {{"holiday_gift", {{"from", "13-01"}, {"to", "01-10"}}}}, false, false, false, 0},
        {"a bonus as text", {{"best_result_bonus", "yes"}, {"sale_hours", -5}}, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShopOffers offers = shopOffersFrom(c.config);
        EXPECT_EQ(offers.discount.has_value(), c.discount);
        EXPECT_EQ(offers.bestResultBonus, c.bonus);
        EXPECT_EQ(offers.holidayGift.has_value(), c.gift);
        EXPECT_EQ(offers.saleHours, c.saleHours);
    }
}

TEST_F(ShopOffersTest, TheDiscountStandsAfterItsDaysIsTakenOnceAndAnEggGrantWithdrawsIt) {
    // Store grants need this setting; without it the grant is refused with store_disabled, as the
    // next test shows.
    settings.developmentStore = true;
    settings.offers.discount = ShopOffers::Discount{3, "99 руб.", 5000, 3000};
    settings.offers.saleHours = 12;
    start();
    EXPECT_FALSE(login().contains("open_dialog_danate")) << "a new player";
    EXPECT_EQ(canBuy(), "0");
    // Exactly three days are enough: the offer stands from the moment after_days have passed, not
    // a day later.
    now += 3 * kDay;
    const json reply = login();
    ASSERT_TRUE(reply.contains("open_dialog_danate"));
    EXPECT_EQ(reply["open_dialog_danate"], (json{{"real", "99 руб."}, {"egg", 5000}, {"egg_was", 3000}}));
    EXPECT_EQ(reply["saleTime"], 12);
    EXPECT_TRUE(reply.contains("saleWhen"));
    EXPECT_FALSE(reply.contains("happy_sale_price"));
    EXPECT_EQ(canBuy(), "1");
    // Read before the grant, so that the 5000 coins can be told from what the player already had.
    const std::int64_t coins = reply["user"]["money"];
    const json taken = send("101", "store_grant_discount").reply;
    EXPECT_FALSE(taken.contains("error"));
    EXPECT_EQ(taken["user"]["money"], coins + 5000);
    EXPECT_TRUE(logged("granted the discount (5000 coins)"));
    EXPECT_EQ(canBuy(), "0") << "taken";
    const json again = send("101", "store_grant_discount").reply;
    EXPECT_EQ(again["error"], "no_offer");
    EXPECT_EQ(again["user"]["money"], coins + 5000) << "credited once";

    // A pack from the store withdraws an offer that stood again.
    now += 3 * kDay;
    // Three days after the grant the offer stands once more, so taking it closes it for a new wait
    // and not for good.
    EXPECT_EQ(canBuy(), "1");
    send("101", "store_grant_pack", {{"pack", 2}});
    EXPECT_EQ(canBuy(), "0");
}

TEST_F(ShopOffersTest, TheDiscountIsNotGrantedWhileTheStoreIsOff) {
    // With 0 days the offer stands at a new player's very first login. It is shown even though the
    // store is off; the grant is what gets refused, and the balance stays as it was.
    settings.offers.discount = ShopOffers::Discount{0, "99", 5000, 0};
    settings.offers.happySale = true;
    start();
    const json reply = login();
    EXPECT_TRUE(reply.contains("open_dialog_danate"));
    EXPECT_FALSE(reply.contains("saleTime")) << "no timed sale without its hours";
    EXPECT_TRUE(reply.contains("happy_sale_price"));
    const json refused = send("101", "store_grant_discount").reply;
    EXPECT_EQ(refused["error"], "store_disabled");
    EXPECT_EQ(refused["user"]["money"], reply["user"]["money"]);
}

TEST_F(ShopOffersTest, ABetterWinCarriesTheBonusAndItsCoins) {
    settings.offers.bestResultBonus = true;
    settings.minLevelSeconds = 0;
    start();
    login();
    struct Step {
        std::int64_t score;
        int bonus;
    };
    // The balance is taken from a login before the first win, and the loop adds to it what each
    // win should bring.
    std::int64_t coins = login()["user"]["money"];
    // A first win has no earlier result to beat and counts as better: 1500 pays. 1200 is lower and
    // 1500 merely equal, so neither pays; 2000 beats 1500 and pays again. The balance grows by
    // 500, 0, 0 and 500.
    for (const Step& s : {Step{1500, 1}, Step{1200, 0}, Step{1500, 0}, Step{2000, 1}}) {
        SCOPED_TRACE(s.score);
        const json reply = endGame("101", s.score);
        ASSERT_FALSE(reply.contains("error")) << reply.dump();
        EXPECT_EQ(reply["bonusForBestResult"], s.bonus);
        coins += s.bonus ? 500 : 0;
        EXPECT_EQ(reply["user"]["money"], coins);
    }
}

// With the setting on, a win that betters nothing carries the key as 0; with it off, the key is
// left out altogether.
TEST_F(ShopOffersTest, WithoutTheSettingAWinCarriesNoBonusKey) {
    settings.minLevelSeconds = 0;
    start();
    login();
    EXPECT_FALSE(endGame("101", 1500).contains("bonusForBestResult"));
}

TEST_F(ShopOffersTest, TheHolidayGiftComesWithTheFirstLoginOfThePeriodOnly) {
    // Both ends are month and day without a year, and an end earlier in the year than the start
    // means the period runs over New Year.
    settings.offers.holidayGift =
        std::make_pair(std::string("12-20"), std::string("01-10"));  // spans 1 January
    start();
    const json first = login();
    EXPECT_EQ(first["show_bonus_booster"], 1);
    // The counts are the player's totals after the login, with the gift already in them.
    EXPECT_EQ(boosterCount(first["user_boosters"], "1"), 5) << "pick";
    EXPECT_EQ(boosterCount(first["user_boosters"], "6"), 3) << "spring";
    EXPECT_EQ(boosterCount(first["user_boosters"], "8"), 1) << "rainbow";
    // The log names the period by the day it began, in the old year, although the login falls on 1
    // January. Both sides of New Year are thus one period, with one gift.
    EXPECT_TRUE(logged("holiday gift 2025-12-20 granted"));
    EXPECT_FALSE(login().contains("show_bonus_booster")) << "once per period";
    now += 20 * kDay;  // 21 January: outside
    // 102 is a new player who has had no gift, so it is the date that withholds it here and not
    // the once-per-period rule.
    EXPECT_FALSE(login("102").contains("show_bonus_booster"));
}

}  // namespace
}  // namespace nestora::server::test
