/*
 * Plays logins, wheel spins, jackpots and presents against a running game server and checks the
 * coins, boosters, amulets and error names in its replies. Every test logs in first, because the
 * login creates the player and credits the day's bonus that the later sums build on. Days pass
 * only when a test moves the fixture's `now`. The expected amounts are running totals, so a step
 * added in the middle of a table shifts all the totals after it.
 */
#include <gtest/gtest.h>

#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

// In seconds, the unit of the fixture's `now`.
constexpr std::int64_t kDay = 86400;

// A booster that is not in the list counts as 0, so a player's first booster can be checked as
// before + 1 even against an empty array.
std::int64_t boosterCount(const json& list, const std::string& id) {
    for (const auto& b : list) {
        if (b["booster_id"] == id) return b["count"].get<std::int64_t>();
    }
    return 0;
}

// The client's own tables: the wheel of wheel.json (first spins: pick, 100 coins, nippers; the
// jackpot and the random amulet are not for the free spin; a further spin costs 5) and the
// days of dailyBonuses.json.
class WheelAndDailyBonusTest : public GameServerOnEachStore {
public:
    // The servers start here because no test in this suite changes the settings first.
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        start();
    }
    // With the default of -1 no progress is sent and a new player begins with 300 coins; 0 is a
    // real amount and is sent. loc_prog is JSON packed as text inside the JSON fields.
    json login(const std::string& id, std::int64_t coins = -1) {
        json fields = {{"udid", "d-" + id}};
        if (coins >= 0) fields["loc_prog"] = json{{"c", coins}}.dump();
        return send(id, "auth", fields).reply;
    }
    // `add` is a number for coins and a name for boosters, amulets and the jackpot, hence the json
    // parameter.
    static json prize(const std::string& type, json add) {
        return {{"type", type}, {"add", add}, {"win", 1}};
    }
};

TEST_P(WheelAndDailyBonusTest, TheDailyBonusIsCreditedOnceADayAlongTheCycle) {
    json first = login("101");
    EXPECT_EQ(first["daily_stats"], json({{"day", 1}, {"visit", 1}}));
    EXPECT_EQ(first["dailyBonuses"]["2"], json({{"money", 100}, {"bonusId", 1}, {"bonusId2", 0}}));
    // The starting 300 coins plus 50 for day 1 of the cycle.
    EXPECT_EQ(first["user"]["money"], 300 + 50);
    EXPECT_EQ(first["first_load_today"], true);
    json again = login("101");
    // A second login on the same day keeps the day number but reports visit 0, and the coins stay
    // at 350.
    EXPECT_EQ(again["daily_stats"], json({{"day", 1}, {"visit", 0}}));
    EXPECT_EQ(again["first_load_today"], false);
    EXPECT_EQ(again["user"]["money"], 350) << "once a day";

    struct Step {
        std::int64_t days;  // days moved on before the login
        int day;            // the day of the cycle it gives
        std::int64_t coins;
        std::vector<std::string> boosters;
    };
    // From 350 the coins run 450, 600, 800, 1100, 1150, 1250, 1300. After day 5 the cycle returns
    // to day 1. The last step moves two days on from day 2 and gets day 1, not day 3 or 4.
    const std::vector<Step> steps = {
        {1, 2, 100, {"1"}},
        {1, 3, 150, {"2"}},
        {1, 4, 200, {"3", "1"}},
        {1, 5, 300, {"8", "4"}},
        {1, 1, 50, {}},
        {1, 2, 100, {"1"}},
        {2, 1, 50, {}} /* a missed day starts again */,
    };
    std::int64_t money = 350;
    json boosters = json::array();
    for (const auto& step : steps) {
        // The clock moves before the login, since it is the login that credits the new day.
        now += step.days * kDay;
        json r = login("101");
        SCOPED_TRACE("day " + std::to_string(step.day));
        money += step.coins;
        EXPECT_EQ(r["daily_stats"]["day"], step.day);
        EXPECT_EQ(r["daily_stats"]["visit"], 1);
        EXPECT_EQ(r["user"]["money"], money);
        for (const auto& id : step.boosters) {
            // Compared with the list from the previous login, so a gain of exactly one is proved
            // whatever the player already held.
            std::int64_t before = boosterCount(boosters, id);
            EXPECT_EQ(boosterCount(r["user_boosters"], id), before + 1) << "booster " << id;
        }
        boosters = r["user_boosters"];
    }
    // The booster form of the client's daily card asks for nothing more on a credited day, and
    // on a day without a login it credits the day's own reward, not what it names.
    EXPECT_EQ(send("101", "buy_booster", {{"booster_id", "8"}, {"count", 5}}).reply["error"],
              "already_given_today");
    // The last login gave day 1, so the next day is day 2: 100 coins, making 1400. Booster 8,
    // which the request names with a count of 5, stays as it was.
    now += kDay;
    json card = send("101", "buy_booster", {{"booster_id", "8"}, {"count", 5}}).reply;
    EXPECT_FALSE(card.contains("error"));
    EXPECT_EQ(card["user"]["money"], money + 100);
    EXPECT_EQ(boosterCount(card["user_boosters"], "8"), boosterCount(boosters, "8"));
}

TEST_P(WheelAndDailyBonusTest, SpinsAreCheckedAgainstTheServersWheelAndFurtherSpinsArePaid) {
    json auth = login("101", 1000);  // 1000 + the day's 50
    EXPECT_EQ(auth["wheel_config"]["prizes"].size(), 8u);
    EXPECT_EQ(auth["cout_user_wheel"], json::array());
    EXPECT_EQ(auth["date_wheel"], "2026-01-01");

    // One spin and the balance expected after it. The balance is checked for refused spins too, as
    // their replies also carry the user.
    struct Spin {
        const char* what;
        std::int64_t days;  // days moved on before the spin
        json prize;
        const char* error;   // nullptr: booked
        std::int64_t money;  // coins after it
    };
    // The balance shows which spins were free. Day one: 1050 + 100 is free, then two paid spins
    // give 1145 and 1140. Day two: 1140 + 100 = 1240, and after two refusals the 20 coins still
    // cost nothing, so a refused spin neither takes coins nor uses up the free one. The amulet
    // then costs 5, leaving 1255.
    const std::vector<Spin> spins = {
        {"first spins give only the scripted prizes", 0, prize("money", 50), "unknown_prize", 1050},
        {"scripted, free", 0, prize("money", 100), nullptr, 1150},
        {"scripted, further spin costs 5", 0, prize("booster", "nippers"), nullptr, 1145},
        {"scripted, the amount as text", 0, prize("booster", "pick"), nullptr, 1140},
        {"the jackpot cannot be the free spin's", 1, prize("jackpot", "jackpot"), "unknown_prize",
         1240},  // + day 2's 100
        {"nor a drawn amulet", 0, prize("amulet", "prosperity"), "unknown_prize", 1240},
        {"a sector of the wheel, free", 0, prize("money", 20), nullptr, 1260},
        {"a prize the wheel does not have", 0, prize("money", 5000), "unknown_prize", 1260},
        {"a drawn amulet on a further spin", 0, prize("amulet", "prosperity"), nullptr, 1255},
        {"an amulet already owned cannot be drawn again", 0, prize("amulet", "prosperity"), "unknown_prize",
         1255},
    };
    for (const auto& spin : spins) {
        now += spin.days * kDay;
        // A new day's bonus is taken before the spin, so it is already part of the expected
        // balance.
        if (spin.days > 0) login("101");
        json r = send("101", "winInWeel", spin.prize).reply;
        SCOPED_TRACE(spin.what);
        if (spin.error) {
            EXPECT_EQ(r["error"], spin.error);
        } else {
            EXPECT_FALSE(r.contains("error")) << r["error"];
        }
        EXPECT_EQ(r["user"]["money"], spin.money);
    }
    json state = send("101", "updateInfoUser").reply;
    // The nippers arrive as booster 3 and the pick as booster 1.
    EXPECT_EQ(boosterCount(state["user_boosters"], "3"), 1);
    EXPECT_EQ(boosterCount(state["user_boosters"], "1"), 2) << "the wheel's and day 2's";
    ASSERT_EQ(state["users_amuletes"].size(), 1u);
    EXPECT_EQ(state["users_amuletes"][0]["amulete_id"], 3);
    // Three spins were booked on the first day and two on the second. The five refused ones are
    // not counted, and the counter runs on across days.
    EXPECT_EQ(state["cout_user_wheel"], json::array({json{{"user_wheel", 5}, {"last_date", "2026-01-02"}}}));
    EXPECT_EQ(state["date_wheel"], "2026-01-02");
    EXPECT_TRUE(logged("winInWeel refused for vk:101: unknown_prize"));
}

TEST_P(WheelAndDailyBonusTest, TheJackpotGivesTheTablesElementsOnly) {
    login("101", 20);
    // The jackpot is neither one of the first scripted prizes nor open to a free spin, so these
    // three spins must be booked before it can be won.
    for (const char* name : {"pick", "nippers"}) send("101", "winInWeel", prize("booster", name));
    send("101", "winInWeel", prize("money", 100));  // three scripted spins: 20 + 50 - 5 - 5 + 100 = 160
    json jackpot = prize("jackpot", "jackpot");
    // A copy with the money raised to 50000. The elements travel as JSON text, hence the dump().
    json tampered = jackpot;
    tampered["elements"] = json::array({json{{"type", "money"}, {"add", 50000}},
                                        json{{"type", "booster"}, {"add", "rainbow"}, {"count", 2}},
                                        json{{"type", "amulet"}, {"add", "visibility"}}})
                               .dump();
    // The whole jackpot is refused over one false element, and no 5 coins are taken: the next sum
    // still starts from 160.
    EXPECT_EQ(send("101", "winInWeel", tampered).reply["error"], "unknown_prize");
    // Only the booster count is false here. The win is accepted, but 2 are credited and not 99.
    jackpot["elements"] = json::array({json{{"type", "money"}, {"add", 500}},
                                       json{{"type", "booster"}, {"add", "rainbow"}, {"count", 99}},
                                       json{{"type", "amulet"}, {"add", "visibility"}}})
                              .dump();
    json won = send("101", "winInWeel", jackpot).reply;
    ASSERT_FALSE(won.contains("error")) << won["error"];
    // 655 coins: the jackpot is a further spin, so its price of 5 is taken as well.
    EXPECT_EQ(won["user"]["money"], 160 - 5 + 500);
    EXPECT_EQ(boosterCount(won["user_boosters"], "8"), 2) << "the count is the table's";
    EXPECT_EQ(won["users_amuletes"][0]["amulete_id"], 4);
    // Owning the jackpot's amulet, the client draws another one in its place.
    jackpot["elements"] = json::array({json{{"type", "money"}, {"add", 500}},
                                       json{{"type", "booster"}, {"add", "rainbow"}, {"count", 2}},
                                       json{{"type", "amulet"}, {"add", "strengthening"}, {"random", true}}})
                              .dump();
    // The first jackpot gave "visibility"; "strengthening" marked as random is accepted in its
    // place and makes the second amulet.
    EXPECT_EQ(send("101", "winInWeel", jackpot).reply["users_amuletes"].size(), 2u);

    login("102", 10);
    // Brings the coins to exactly 0, so the free spin still works and the next one cannot be paid.
    send("102", "buy_moves");  // 10 + 50 of the day - 60
    send("102", "winInWeel", prize("booster", "pick"));
    json broke = send("102", "winInWeel", prize("booster", "pick")).reply;
    EXPECT_EQ(broke["error"], "not_enough_money");
    EXPECT_EQ(boosterCount(broke["user_boosters"], "1"), 1) << "only the free spin's";
}

// A booked spin earns one present. The order of requests matters: the two refused ones in the
// middle come while a present is due, and the good one after them shows that they did not use it
// up.
TEST_P(WheelAndDailyBonusTest, EachSpinSendsOnePresentThatWaitsForTheFriend) {
    login("101");
    json present = {{"type", "booster"}, {"add", "ball"}, {"id", "301"}};
    // Nothing has been spun yet, so even a well-formed present is refused.
    EXPECT_EQ(send("101", "sendBoosterFiren", present).reply["error"], "no_present_due");
    send("101", "winInWeel", prize("booster", "pick"));
    EXPECT_EQ(send("101", "sendBoosterFiren", {{"type", "booster"}, {"add", "rainbow"}, {"id", "301"}})
                  .reply["error"],
              "unknown_item");
    // The receiver is the sender, which is refused as malformed.
    EXPECT_EQ(
        send("101", "sendBoosterFiren", {{"type", "booster"}, {"add", "ball"}, {"id", "101"}}).reply["error"],
        "malformed");
    EXPECT_FALSE(send("101", "sendBoosterFiren", present).reply.contains("error"));
    EXPECT_EQ(send("101", "sendBoosterFiren", present).reply["error"], "no_present_due") << "one per spin";

    // Player 301 first logs in after the present was sent. Day 1 of the cycle gives no booster, so
    // the single booster 2 can only be the ball.
    json arrived = login("301");
    EXPECT_EQ(boosterCount(arrived["user_boosters"], "2"), 1);
    EXPECT_EQ(arrived["first_load"], true) << "the waiting present leaves the first login a first login";
    EXPECT_EQ(boosterCount(login("301")["user_boosters"], "2"), 1) << "handed over once";
}

// TEST_P bodies run only through an instantiation; this one repeats the suite for each store under
// a readable name.
INSTANTIATE_TEST_SUITE_P(Stores, WheelAndDailyBonusTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test
