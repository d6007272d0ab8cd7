/*
 * Drives a running game server with sealed commands, as a client sends them, and checks the
 * replies, the log and the stored state. The tests are parameterized, so each one runs once for
 * every store that eachStore() yields. A test works on shared fixture state: the clock now, which
 * moves only when a test or playLevel moves it, the settings and table overrides, which are set
 * before start(), and the players, who keep what earlier commands did to them. Sums and times
 * therefore build up from line to line, and swapping two sends usually changes the numbers
 * expected after them.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "protocol/Base64.h"
#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

// Ids are compared as strings, as the replies carry them, so a numeric booster_id would never
// match. A booster missing from the list and one with a count of 0 both give 0, so a check for 0
// does not tell the two apart.
std::int64_t boosterCount(const json& list, const std::string& id) {
    for (const auto& b : list) {
        if (b["booster_id"] == id) return b["count"].get<std::int64_t>();
    }
    return 0;
}

// Builds the "l" list of a loc_prog from (location, level) pairs. Score and stars are the same for
// each entry, so it suits tests where only the set of won levels matters.
json levelsRecord(std::initializer_list<std::pair<int, int>> won) {
    json list = json::array();
    for (auto [loc, level] : won)
        list.push_back({{"loc", loc}, {"level", level}, {"score", 1000}, {"star", 2}});
    return list;
}

// A first auth, then the given coins in the player's store (more than a first contact may
// bring), so purchases have something to pay with.
json authWith(GameServerFixture& f, const std::string& id, std::int64_t coins,
              const std::string& friends = "") {
    // An empty progress keeps the first contact from adopting anything, so the player starts from
    // the server's own values. The device is "dev-" plus the id, which matters where a rule counts
    // per device.
    json progress = {{"c", 0}, {"l", json::array()}};
    json reply = f.send(id, "auth",
                        {{"loc_prog", progress.dump()},
                         {"is_migration", 0},
                         {"friends_list", friends},
                         {"udid", "dev-" + id}})
                     .reply;
    // The coins go straight into the store because a claim through loc_prog would be cut. The
    // reply was made before that, so its money is overwritten to match what the next command will
    // see.
    f.setCoins(id, coins);
    reply["user"]["money"] = coins;
    return reply;
}

// The economy runs without the daily bonus's coins and boosters, so that the sums below are
// the table prices alone (the daily bonus has its own tests).
class GameServerTest : public GameServerOnEachStore {
public:
    // A level played as the client plays it: started, then ended ten seconds later by the
    // server's clock.
    Sent playLevel(const std::string& id, json fields) {
        // The start has to come first, since an end without a started play is answered with
        // no_new_game. The ten seconds are enough to pass the minimum length of a play, and they
        // stay on the clock: seven calls move later times by 70 seconds.
        send(id, "new_game");
        now += 10;
        return send(id, "end_game", std::move(fields));
    }

protected:
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        // The overrides have to be in place before start(), which is why this runs between the
        // base SetUp and the start. With zero coins a first login leaves exactly the amount a test
        // sets, for example 400 rather than 400 plus a bonus.
        figureOverrides["dailyBonuses"] = {{"1", {{"money", 0}, {"bonusId", 0}, {"bonusId2", 0}}}};
        start();
    }
};

TEST_P(GameServerTest, FirstAuthAnswersTheWholeStateOfANewPlayer) {
    Sent sent = send("101", "auth", {{"friends_list", ""}, {"udid", "abc"}, {"type_connect", "mobile"}});
    ASSERT_EQ(sent.status, 200);
    const json& r = sent.reply;
    ASSERT_TRUE(r.is_object());
    // The server reads its time from the test's clock, so a reply can be compared with an exact
    // value instead of a range.
    EXPECT_EQ(r["timestamp"], kStart);
    EXPECT_EQ(r["user"]["user_id"], "101");
    EXPECT_EQ(r["user"]["money"], 300);
    EXPECT_EQ(r["user"]["life"], 8);
    EXPECT_EQ(r["user"]["max_life"], 8);
    EXPECT_EQ(r["user"]["loc"], 1);
    EXPECT_EQ(r["user"]["level"], 1);
    EXPECT_EQ(r["levels"], json::array());
    EXPECT_EQ(r["boosters"]["1"]["name"], "pick");
    EXPECT_EQ(r["info_amuletes"]["1"]["name"], "life");
    EXPECT_EQ(r["var1"], 90);
    EXPECT_EQ(r["var4"], 60);
    EXPECT_EQ(r["max_location"], 13);
    // Levels are numbered through all locations here: 16 to 30 is the second block of 15.
    // levelsUpTo uses the same 15 per location.
    EXPECT_EQ(r["location"]["2"], json({{"id", 2}, {"from", 16}, {"to", 30}}));
    EXPECT_EQ(r["first_load"], true);
    for (const char* key :
         {"user_boosters", "users_amuletes", "friends_level", "friends_score", "friends_lock", "mail_in",
          "mail_out", "bestShop", "freeBooster", "money", "time_live_request"})
        EXPECT_TRUE(r.contains(key)) << key;
    // No moderators are configured in this test, and then the key is left out. Once some are
    // configured, a player who is not one of them gets an empty object instead, as
    // DebugCommandsAreForModeratorsOnly checks.
    EXPECT_FALSE(r.contains("moderators"));
}

TEST_P(GameServerTest, ReplyIsAsciiJsonInBase64) {
    Sent sent = send("101", "auth", {});
    const std::string text = WireCodec::decodeReply(sent.body);
    // The loop variable must be unsigned: where char is signed, a byte of 0x80 or more would be
    // negative, count as less than 0x80 and slip through the check.
    for (unsigned char ch : text) ASSERT_LT(ch, 0x80);
    // The catalogue's Cyrillic titles travel as \u escapes and read back whole.
    EXPECT_NE(text.find("\\u"), std::string::npos);
    EXPECT_EQ(sent.reply["info_amuletes"]["1"]["title"], "Амулет жизни");
}

TEST_P(GameServerTest, LocalProgressIsAdoptedOnFirstContactWithinBounds) {
    // Each part mixes entries that can be kept with ones that cannot. Of the levels, location 99
    // lies beyond the 13 that exist and level 3 has no star, so only levels 1 and 2 remain and the
    // player stands at level 3. Booster 99 is dropped, and the lives are taken over as 3.
    json progress = {{"c", 1000000000},
                     {"l", json::array({json{{"loc", 1}, {"level", 1}, {"star", 3}, {"score", 500}},
                                        json{{"loc", 1}, {"level", 2}, {"star", 1}, {"score", 200}},
                                        json{{"loc", 99}, {"level", 1}, {"star", 3}, {"score", 1}},
                                        json{{"loc", 1}, {"level", 3}, {"star", 0}, {"score", 1}}})},
                     {"b", {{"1", 5}, {"99", 7}}},
                     {"a", {{"2", "1"}, {"77", "1"}}},
                     {"lf", 3}};
    json r = send("101", "auth", {{"loc_prog", progress.dump()}, {"is_migration", 1}}).reply;
    ASSERT_EQ(r["levels"].size(), 2u) << "impossible levels are dropped";
    EXPECT_EQ(r["user"]["loc"], 1);
    EXPECT_EQ(r["user"]["level"], 3);
    // Offline play of two levels can have earned 300 + 777 + 2 x 500 coins' worth: the
    // amulet (2,500) does not fit, the 5 boosters (40 each in the largest pack) do, and the
    // coins are what is left.
    EXPECT_EQ(r["users_amuletes"], json::array());
    // 1800 seconds is the period without the regeneration amulet; owning that amulet lowers it to
    // 1200, as AmuletsAndBestOffersGrantWhatTheTablesSay shows. The value thus confirms that no
    // such amulet was adopted.
    EXPECT_EQ(r["user"]["time_regeneration"], 1800);
    EXPECT_EQ(boosterCount(r["user_boosters"], "1"), 5);
    EXPECT_EQ(boosterCount(r["user_boosters"], "99"), 0);
    // The limit is 300 + 777 + 2 x 500 = 2077, and the boosters are paid from it first: 2077 - 200
    // = 1877. The log line below and the next login carry the same figure.
    EXPECT_EQ(r["user"]["money"], 2077 - 5 * 40) << "coins are capped";
    EXPECT_TRUE(logged("game: adopted progress of vk:101 cut: amulet 2 (more than play could have earned)"));
    EXPECT_TRUE(logged("cut: coins from 1000000000 to 1877"));
    EXPECT_EQ(r["user"]["life"], 3);
    EXPECT_EQ(r["first_synch"], true);

    // Later contacts keep the server's state whatever the device claims.
    json more = {{"c", 90000}, {"l", levelsRecord({{1, 1}, {1, 2}, {1, 3}, {1, 4}})}, {"b", {{"1", 50}}}};
    // Four levels, 90000 coins and 50 boosters are claimed, yet nothing grows. The clock has not
    // moved since the first auth, so a merge at a level a minute would have no room for another
    // level either.
    json again = send("101", "auth", {{"loc_prog", more.dump()}, {"is_migration", 1}}).reply;
    EXPECT_EQ(again["user"]["money"], 1877);
    EXPECT_EQ(again["levels"].size(), 2u);
    EXPECT_EQ(boosterCount(again["user_boosters"], "1"), 5);
    EXPECT_FALSE(again.contains("first_load"));
}

TEST_P(GameServerTest, LevelsWonOfflineAreMergedWithoutInflatingAnything) {
    // Each level built here has three stars. That makes the one-star level played online below
    // stand out: if a merge overwrote it with the device's copy, the star check in the loop would
    // see 3.
    auto progress = [](std::initializer_list<std::pair<int, int>> won, std::int64_t coins, json boosters,
                       int lives) {
        json l = json::array();
        for (auto [loc, level] : won)
            l.push_back({{"loc", loc}, {"level", level}, {"score", 900}, {"star", 3}});
        return json{{"l", l}, {"c", coins}, {"b", boosters}, {"lf", lives}}.dump();
    };
    // The first contact sets the baseline the rows below are measured against: levels 1 and 2, 500
    // coins, five of booster 1, four of booster 2 and eight lives. The play after it adds level 3
    // with one star.
    send("101", "auth", {{"loc_prog", progress({{1, 1}, {1, 2}}, 500, {{"1", 5}, {"2", 4}}, 8)}});
    playLevel("101", {{"loc", 1}, {"level", 3}, {"score", 100}, {"star", 1}, {"success", 1}});

    struct Login {
        const char* what;
        std::int64_t minutes;  // since the last login
        std::string loc_prog;
        size_t levels;  // won levels after it
        int level;      // position after it
        std::int64_t booster1;
        int life;
    };
    // The rows run in order on one player, each from the state the previous one left. Levels go
    // from 3 to 6 (three new in ten minutes), then to 8 (four offered, two minutes passed), and
    // stay at 8 because level 9 is missing before 12 and 13. Booster and life counts below the
    // server's are taken as use, higher ones are ignored: booster 1 falls from 5 to 4, booster 2
    // stays at 4 although 9 are claimed.
    const std::vector<Login> logins = {
        {"three levels won offline, one booster and a life used", 10,
         progress({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, 900000, {{"1", 4}, {"2", 9}, {"5", 3}},
                  6),
         6, 7, 4, 6},
        {"more levels than minutes", 2,
         progress({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}}, 0,
                  {{"1", 4}, {"2", 4}}, 6),
         8, 9, 4, 6},
        {"levels past a gap", 30,
         progress({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 12}, {1, 13}}, 0,
                  {{"1", 4}, {"2", 4}}, 7),
         8, 9, 4, 7},  // a life came back meanwhile
        {"a reinstalled device brings nothing and takes nothing", 30, progress({}, 0, json::object(), 8), 8,
         9, 4, 8},
    };
    for (const auto& login : logins) {
        // The clock moves before the login because the minutes since the last login limit how many
        // won levels are credited. Moving it afterwards would give each row the time of the row
        // before.
        now += login.minutes * 60;
        json r = send("101", "auth", {{"loc_prog", login.loc_prog}, {"is_migration", 0}}).reply;
        SCOPED_TRACE(login.what);
        EXPECT_EQ(r["levels"].size(), login.levels);
        EXPECT_EQ(r["user"]["level"], login.level);
        EXPECT_EQ(r["user"]["money"], 500) << "coins stay the server's";
        EXPECT_EQ(boosterCount(r["user_boosters"], "1"), login.booster1);
        EXPECT_EQ(boosterCount(r["user_boosters"], "2"), 4) << "never raised";
        EXPECT_EQ(boosterCount(r["user_boosters"], "5"), 0);
        EXPECT_EQ(r["user"]["life"], login.life);
        // Index 0 is level 1, adopted with three stars at the first contact. Index 2 is level 3,
        // won online with one star and then offered with three by the device.
        EXPECT_EQ(r["levels"][0]["star"], 3);
        EXPECT_EQ(r["levels"][2]["star"], 1) << "the server's stars of a level it knows stay";
    }
    EXPECT_TRUE(logged("merged 3 levels won offline by vk:101"));
}

TEST_P(GameServerTest, WrongSignatureGetsEmptyBodyAndChangesNothing) {
    authWith(*this, "101", 1000);
    // The last argument replaces the key that signs the command. The fields themselves are a valid
    // purchase the player could afford, so the key is the only reason for it to fail.
    Sent forged =
        send("101", "buy_booster", {{"booster_id", 1}, {"key", "pack_1"}}, std::nullopt, "another-key");
    // A wrong signature is answered with status 200 and an empty body, unlike a malformed request,
    // which gets 400 and an error in the reply.
    EXPECT_EQ(forged.status, 200);
    EXPECT_EQ(forged.body, "");
    EXPECT_TRUE(logged("wrong signature on \"buy_booster\""));
    EXPECT_FALSE(logged(secretOf("101"))) << "the key is never logged";

    // A field changed after signing fails the same way.
    json fields = {{"booster_id", 1}, {"key", "pack_1"}, {"rid", nextRid()}};
    // The command is sealed by hand with the player's real key so that its record can be changed
    // afterwards. It carries a rid because a command without one is also judged by its time, and a
    // time of 1 is far from the server's clock.
    SealedCommand sealed =
        WireCodec::sealCommand("buy_booster", fields, {std::string("vkm"), "101", 1}, secretOf("101"));
    // Only the outer encoding is opened and closed again; the signature inside still belongs to
    // pack_1. Changing the key to pack_3 therefore leaves a record whose fields no longer match
    // it.
    json tampered = *WireCodec::decodeRecord(sealed.data);
    tampered["key"] = "pack_3";
    EXPECT_EQ(postData("/nestora_mobile/index.php", WireCodec::encodeRecord(tampered)).body, "");

    // The balance is read with a properly signed command. Had either purchase gone through, the
    // 1000 coins would be fewer.
    EXPECT_EQ(send("101", "refresh_money").reply["user"]["money"], 1000);
}

TEST_P(GameServerTest, SameRequestIdIsAppliedOnceAndAnsweredTheSame) {
    authWith(*this, "101", 1000);
    // The rid is held in a variable because the test sends it again under changing conditions.
    // Balances to follow: 1000, 850 after the first pack at 150, 700 after the one with a new id,
    // 520 after the tablet's pack at 180.
    const std::int64_t rid = nextRid();
    json pack = {{"booster_id", 1}, {"key", "pack_1"}, {"tutorialItem", 0}};
    Sent first = send("101", "buy_booster", pack, rid);
    Sent second = send("101", "buy_booster", pack, rid);
    EXPECT_EQ(first.reply["user"]["money"], 850);
    // Whole bodies are compared, not just the money, so the second answer has to be the stored one
    // byte for byte.
    EXPECT_EQ(second.body, first.body);
    EXPECT_TRUE(logged("delivered again"));
    // A new command with the same fields is a new purchase.
    Sent third = send("101", "buy_booster", pack);
    EXPECT_EQ(third.reply["user"]["money"], 700);
    // Two packs of three were applied out of three sends: the resend added nothing.
    EXPECT_EQ(boosterCount(third.reply["user_boosters"], "1"), 6);
    // The same id on another command of the same device is never applied on top of the first.
    json other = {{"booster_id", 2}, {"key", "pack_1"}, {"tutorialItem", 0}};
    // The player has 700 coins by now, yet the body compared here still says 850. The stored reply
    // is sent as it was, and booster 2 is not bought even though the fields ask for it.
    EXPECT_EQ(send("101", "buy_booster", other, rid).body, first.body);
    EXPECT_TRUE(logged("reuses the id of an older command; its reply sent, nothing applied"));
    // A fresh install on another device counting the same ids is a command of its own...
    json fromTablet = other;
    // Only the device id changes. That is enough to make the same player and the same rid a
    // command of its own, so the purchase is applied and remembered beside the first device's.
    fromTablet["udid"] = "tablet-2";
    Sent fresh = send("101", "buy_booster", fromTablet, rid);
    EXPECT_EQ(fresh.reply["user"]["money"], 520);
    EXPECT_EQ(send("101", "buy_booster", fromTablet, rid).body, fresh.body);
    // ...and the first device's resend after it is still answered from the record, not applied.
    EXPECT_EQ(send("101", "buy_booster", pack, rid).body, first.body);
    // The balance is still 520 after both resends, so neither was charged again.
    EXPECT_EQ(send("101", "refresh_money").reply["user"]["money"], 520);
    // Request ids belong to one player: another player's rid 'rid' is their own command.
    authWith(*this, "102", 1000);
    EXPECT_EQ(send("102", "buy_booster", pack, rid).reply["user"]["money"], 850);
}

TEST_P(GameServerTest, ACommandWithoutRequestIdIsTakenOnlyNearTheServersTime) {
    authWith(*this, "101", 0);
    struct Case {
        const char* what;
        std::int64_t offset;  // of the command's time from the server's
        int status;
    };
    // The border is inclusive: 600 seconds back is accepted and 601 is not. The clock stays still
    // through the loop, so each offset is exact.
    const std::vector<Case> cases = {
        {"now", 0, 200},
        {"within the window", -600, 200},
        {"recorded long ago", -601, 400},
        {"from the future", 3600, 400},
    };
    for (const auto& c : cases) {
        // Sealing by hand leaves the rid out and lets the test choose the envelope's time, the two
        // things this rule looks at. The key is the player's own, so the signature gives no reason
        // to refuse.
        json fields = {{"udid", "dev-101"}};
        const EnvelopeIdentity identity{std::string("vkm"), "101",
                                        static_cast<std::uint32_t>(now + c.offset)};
        Sent sent = postData("/nestora_mobile/index.php",
                             WireCodec::sealCommand("updatemsg", fields, identity, secretOf("101")).data);
        EXPECT_EQ(sent.status, c.status) << c.what;
    }
    EXPECT_TRUE(logged("\"updatemsg\" of vk:101 has no request id and a time outside the window"));
}

TEST_P(GameServerTest, StoredRepliesOlderThanADayAreDropped) {
    // The rids are given explicitly because they are looked up in the store later. Commands 1 and
    // 2 are recorded at the start time, 3 and 100 two days later.
    send("101", "auth", {}, 1);
    send("101", "refresh_money", {}, 2);
    now += 2 * 86400;
    send("101", "refresh_money", {}, 3);
    // Looks into the store itself, since asking through a resend would apply the command anew if
    // its record were gone. The player is dereferenced unchecked, so the auth above has to have
    // created 101 first.
    auto stored = [&](std::int64_t rid) {
        return storage->transact([&](StorageTransaction& tx) {
            auto player = tx.findPlayerByNetwork("vk", "101");
            return tx.findAppliedCommand(player->id, rid).has_value();
        });
    };
    EXPECT_TRUE(stored(1)) << "dropped only now and then";
    // The old records go with the command of rid 100 and not yet with that of rid 3, so the
    // numbers and their order are part of the test. Records 3 and 100 are both fresh and stay.
    send("101", "refresh_money", {}, 100);
    EXPECT_FALSE(stored(1));
    EXPECT_FALSE(stored(2));
    EXPECT_TRUE(stored(3));
    EXPECT_TRUE(stored(100));
}

TEST_P(GameServerTest, PurchasesArePricedByTheServerAndRefusedWhenShort) {
    authWith(*this, "101", 400);
    struct Case {
        const char* act;
        json fields;
        const char* error;  // nullptr: bought
        std::int64_t moneyAfter;
    };
    // The rows share one purse and run in order: pack_2 takes 270 of the 400, leaving 130, and the
    // moves take 60, leaving 70. The price a client sends has no effect either way: 1 does not
    // make pack_3 affordable, and 5000 does not stop pack_2 from being bought.
    const std::vector<Case> cases = {
        {"buy_amulet", {{"amulete_id", 1}, {"pet_id", 0}, {"price", 1}}, "not_enough_money", 400},
        {"buy_booster", {{"booster_id", 1}, {"key", "pack_3"}, {"price", 1}}, "not_enough_money", 400},
        {"buy_booster", {{"booster_id", 1}, {"key", "pack_9"}}, "unknown_item", 400},
        {"buy_booster", {{"booster_id", 1}, {"key", "pack_2"}, {"price", 5000}}, nullptr, 130},
        {"buyBest", {{"index", 2}}, "not_enough_money", 130},
        {"buy_moves", {}, nullptr, 70},
        {"buy_life", {}, "lives_full", 70},
        {"buy_pets", {}, "not_enough_money", 70},
    };
    for (const auto& c : cases) {
        json r = send("101", c.act, c.fields).reply;
        SCOPED_TRACE(std::string(c.act) + " " + c.fields.dump());
        if (c.error) {
            // r is not const, so a reply without an error yields null here and the comparison
            // fails. On a const json, operator[] with a missing key is undefined behaviour.
            EXPECT_EQ(r["error"], c.error);
        } else {
            EXPECT_FALSE(r.contains("error")) << r["error"];
        }
        EXPECT_EQ(r["user"]["money"], c.moneyAfter) << "the corrected user comes with every answer";
    }
    EXPECT_TRUE(logged("buy_amulet refused for vk:101: not_enough_money"));
    json state = send("101", "auth", {}).reply;
    // The six pieces come from the one pack_2 bought. The refused packs and the refused amulet
    // left nothing behind.
    EXPECT_EQ(boosterCount(state["user_boosters"], "1"), 6);
    EXPECT_EQ(state["users_amuletes"], json::array());
}

// The shipped egg table, fewest eggs first: 0 (the free pack), 500, 1100, 2400, 6500, 14000.
class DevelopmentStoreTest : public GameServerTest {
protected:
    // Calls the base of GameServerTest directly, because GameServerTest::SetUp would start the
    // server before the store is switched on and the table replaced. The price is that the daily
    // bonus override has to be repeated here.
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        settings.developmentStore = true;
        figureOverrides["dailyBonuses"] = {{"1", {{"money", 0}, {"bonusId", 0}, {"bonusId2", 0}}}};
        // Records out of order: the pack number follows the eggs, not the file.
        figureOverrides["cointPrice"] = {
            {"data", json::array({json{{"egg", 14000}, {"price", 1490}}, json{{"egg", 0}, {"price", 0}},
                                  json{{"egg", 1100}, {"price", 149}}, json{{"egg", 500}, {"price", 75}}})}};
        start();
    }
};

TEST_P(DevelopmentStoreTest, GrantsThePacksEggsAndRefusesTheFreePackAndUnknownOnes) {
    // Sorted by eggs the four records become pack 1 (0), 2 (500), 3 (1100) and 4 (14000). Pack 4
    // gives 300 + 14000 = 14300, and pack 2, sent as a string, brings it to 14800.
    authWith(*this, "101", 300);
    json r = send("101", "store_grant_pack", {{"pack", 4}}).reply;
    EXPECT_FALSE(r.contains("error"));
    EXPECT_EQ(r["user"]["money"], 14300);
    EXPECT_TRUE(logged("game: development store granted pack 4 (14000 coins) to vk:101"));
    EXPECT_EQ(send("101", "store_grant_pack", {{"pack", "2"}}).reply["user"]["money"], 14800);
    // 1 is the free pack and 5 lies just past the four records. Zero, a negative number and a text
    // that is no number get the same error, so none of them is taken for some other pack.
    for (const json& pack : {json(1), json(5), json(0), json(-3), json("x")}) {
        json refused = send("101", "store_grant_pack", {{"pack", pack}}).reply;
        EXPECT_EQ(refused["error"], "unknown_pack") << pack;
        EXPECT_EQ(refused["user"]["money"], 14800) << pack;
    }
    EXPECT_TRUE(logged("store_grant_pack refused for vk:101: unknown_pack"));
    EXPECT_EQ(send("101", "auth", {}).reply["user"]["money"], 14800) << "the grant is stored";
}

TEST_P(GameServerTest, TheDevelopmentStoreIsOffByDefault) {
    // These two lines check the default and the configuration key without the running server. The
    // rest of the test uses the server as GameServerTest::SetUp started it, with the setting
    // untouched.
    EXPECT_FALSE(GameSettings{}.developmentStore);
    EXPECT_TRUE(gameSettingsFrom(json{{"development_store", true}}).developmentStore);
    authWith(*this, "101", 300);
    // Pack 6 exists in the shipped table, which this test does not replace, so the refusal comes
    // from the switch and not from an unknown pack.
    json r = send("101", "store_grant_pack", {{"pack", 6}}).reply;
    EXPECT_EQ(r["error"], "store_disabled");
    EXPECT_EQ(r["user"]["money"], 300);
    EXPECT_TRUE(logged("store_grant_pack refused for vk:101: store_disabled"));
}

TEST_P(GameServerTest, AmuletsAndBestOffersGrantWhatTheTablesSay) {
    authWith(*this, "101", 10000);
    // The amulet costs 3000 of the 10000. It raises the maximum from 8 to 12 lives and fills them
    // at once, so both numbers are checked.
    json r = send("101", "buy_amulet", {{"amulete_id", 1}, {"pet_id", 0}}).reply;
    EXPECT_EQ(r["user"]["money"], 7000);
    EXPECT_EQ(r["user"]["max_life"], 12);
    EXPECT_EQ(r["user"]["life"], 12);
    // The refusal must cost nothing, and the next sum depends on that: 7000 - 900 = 6100.
    EXPECT_EQ(send("101", "buy_amulet", {{"amulete_id", 1}}).reply["error"], "already_owned");

    json bp = send("101", "buyBest", {{"index", 1}}).reply;  // the pack of pick, ball and nippers, 900
    EXPECT_EQ(bp["user"]["money"], 6100);
    EXPECT_EQ(boosterCount(bp["user_boosters"], "1"), 3);
    EXPECT_EQ(boosterCount(bp["user_boosters"], "2"), 3);
    EXPECT_EQ(boosterCount(bp["user_boosters"], "3"), 3);
    json sale =
        send("101", "buyBest", {{"index", "4"}}).reply;  // varan_sale: its or_buy, regeneration for 2500
    // 6100 - 2500 = 3600. The offer grants a second amulet, which shortens the regeneration from
    // 1800 to 1200 seconds.
    EXPECT_EQ(sale["user"]["money"], 3600);
    EXPECT_EQ(sale["users_amuletes"].size(), 2u);
    EXPECT_EQ(sale["user"]["time_regeneration"], 1200);
}

TEST_P(GameServerTest, MovesAreRefundedOnlyOnceAfterAPurchase) {
    // The purse goes 200, 140, 200: moves cost 60 and the refund gives back that sum. The refund
    // uses up the purchase, so asking again is refused just as it was before anything had been
    // bought.
    authWith(*this, "101", 200);
    EXPECT_EQ(send("101", "abortMoves").reply["error"], "nothing_to_refund");
    EXPECT_EQ(send("101", "buy_moves").reply["user"]["money"], 140);
    EXPECT_EQ(send("101", "abortMoves").reply["user"]["money"], 200);
    json again = send("101", "abortMoves").reply;
    EXPECT_EQ(again["error"], "nothing_to_refund");
    EXPECT_EQ(again["user"]["money"], 200);
}

TEST_P(GameServerTest, BoosterGrantsFollowTheirRules) {
    authWith(*this, "101", 0);
    // The daily bonus's booster form adds nothing of the client's choosing: the login has
    // credited the day already. The form without fields changes nothing either.
    json daily = send("101", "buy_booster", {{"booster_id", "2"}, {"count", 5}}).reply;
    EXPECT_EQ(daily["error"], "already_given_today");
    EXPECT_EQ(boosterCount(daily["user_boosters"], "2"), 0);
    json none = send("101", "buy_booster").reply;
    EXPECT_FALSE(none.contains("error"));
    EXPECT_EQ(none["user_boosters"], json::array());

    // Free boosters: only those of the free list, once, once their level is reached.
    EXPECT_EQ(send("101", "add_free_booster", {{"booster_id", 1}}).reply["error"],
              "level_not_reached");  // needs 4
    // Booster 4 is not on the free list. The error names the item even though the player is still
    // at level 1.
    EXPECT_EQ(send("101", "add_free_booster", {{"booster_id", 4}}).reply["error"], "unknown_item");
    // Three wins bring the player from level 1 to level 4, the level the free booster needs. Two
    // would leave the answer at level_not_reached.
    for (int level = 1; level <= 3; ++level)
        playLevel("101", {{"loc", 1}, {"level", level}, {"score", 10}, {"star", 1}, {"success", 1}});
    EXPECT_EQ(boosterCount(send("101", "add_free_booster", {{"booster_id", 1}}).reply["user_boosters"], "1"),
              3);
    EXPECT_EQ(send("101", "add_free_booster", {{"booster_id", 1}}).reply["error"], "already_given");

    // Used boosters count down and never below zero.
    for (int i = 0; i < 3; ++i) send("101", "decrease_count_booster", {{"booster_id", 1}});
    // The three uses before this one took the granted boosters from 3 to 0, so this fourth is the
    // first with nothing to use.
    json last = send("101", "decrease_count_booster", {{"booster_id", 1}}).reply;
    EXPECT_EQ(last["error"], "none_left");
    EXPECT_EQ(boosterCount(last["user_boosters"], "1"), 0);
}

TEST_P(GameServerTest, EndGameMovesThePlayerAndKeepsTheBestResult) {
    authWith(*this, "101", 0);
    json won = playLevel("101", {{"loc", 1},
                                 {"level", 1},
                                 {"score", 700},
                                 {"star", 2},
                                 {"success", 1},
                                 {"savepets", 3},
                                 {"friends_list", ""}})
                   .reply;
    // Winning the level the player stands at moves them one on, from 1 to 2.
    EXPECT_EQ(won["user"]["level"], 2);
    ASSERT_EQ(won["levels"].size(), 1u);
    EXPECT_EQ(won["levels"][0]["score"], 700);
    // A replay with a lower score keeps the best, and does not move the player.
    json replay =
        playLevel("101", {{"loc", 1}, {"level", 1}, {"score", 100}, {"star", 3}, {"success", 1}}).reply;
    // Score and stars are kept as separate bests. The replay scores 100 against 700, so the score
    // stays, but its three stars beat the earlier two and are taken.
    EXPECT_EQ(replay["levels"][0]["score"], 700);
    EXPECT_EQ(replay["levels"][0]["star"], 3);
    EXPECT_EQ(replay["user"]["level"], 2);
    // A level not reached yet is refused.
    json skipped =
        playLevel("101", {{"loc", 2}, {"level", 1}, {"score", 1}, {"star", 3}, {"success", 1}}).reply;
    // The player stands at level 2 of location 1, so the first level of location 2 is still ahead.
    // The refused win adds no entry, and the list keeps its single level.
    EXPECT_EQ(skipped["error"], "level_not_reached");
    EXPECT_EQ(skipped["levels"].size(), 1u);
}

// Turns a running number into location and level, 15 levels to a location: 15 gives location 1
// level 15, 16 gives location 2 level 1 and 40 gives location 3 level 10. The default gapAt of 0
// skips nothing because counting starts at 1.
json levelsUpTo(int count, int gapAt = 0) {
    json list = json::array();
    for (int n = 1; n <= count; ++n)
        if (n != gapAt)
            list.push_back(
                {{"loc", (n - 1) / 15 + 1}, {"level", (n - 1) % 15 + 1}, {"score", 500}, {"star", 2}});
    return list;
}

TEST_P(GameServerTest, OfflineProgressIsAdoptedOncePerDeviceAndOnlyWhatPlayCanReach) {
    struct Case {
        const char* what;
        json levels;
        std::size_t adopted;
    };
    // Adoption counts an unbroken run from level 1. A gap at 20 leaves 19 of the 39 offered, and a
    // missing level 1 leaves none of nine. Repeats of one level count once, and a level with four
    // stars is dropped.
    const std::vector<Case> cases = {
        {"levels 1 to 40", levelsUpTo(40), 40u},
        {"levels 1 to 40 with a gap at 20", levelsUpTo(40, 20), 19u},
        {"no level 1", levelsUpTo(10, 1), 0u},
        {"one level many times", json::array({levelsUpTo(1)[0], levelsUpTo(1)[0], levelsUpTo(1)[0]}), 1u},
        {"four stars", json::array({{{"loc", 1}, {"level", 1}, {"score", 5}, {"star", 4}}}), 0u},
    };
    // Each row gets a player of its own, 301 onwards, because the whole offer is adopted only at a
    // first contact. They share the device id dev-a and still adopt, so the once-per-device rule
    // counts for each player separately.
    int player = 300;
    for (const auto& c : cases) {
        const std::string id = std::to_string(++player);
        const json reply =
            send(id, "auth",
                 {{"loc_prog", json({{"l", c.levels}}).dump()}, {"is_migration", 1}, {"udid", "dev-a"}})
                .reply;
        EXPECT_EQ(reply["levels"].size(), c.adopted) << c.what;
    }

    // Once per device: a player without won levels does not take the same device's offer again.
    send("400", "auth", {{"loc_prog", json({{"c", 300}, {"l", json::array()}}).dump()}, {"udid", "dev-a"}});
    // The first auth brought no levels, yet it used up this device's offer. The second one is
    // therefore turned down as a whole, the 40 levels as well as the 99999 coins.
    json again = send("400", "auth",
                      {{"loc_prog", json({{"c", 99999}, {"l", levelsUpTo(40)}}).dump()},
                       {"is_migration", 1},
                       {"udid", "dev-a"}})
                     .reply;
    EXPECT_EQ(again["levels"].size(), 0u);
    EXPECT_EQ(again["user"]["money"], 300);
    EXPECT_TRUE(logged("a second migration of a device of vk:400 not adopted"));
    // Another device's first migration, three minutes on: its won levels merged at a play's
    // pace, the server's coins kept.
    now += 180;
    json other = send("400", "auth",
                      {{"loc_prog", json({{"c", 99999}, {"l", levelsUpTo(3)}}).dump()},
                       {"is_migration", 1},
                       {"udid", "dev-b"}})
                     .reply;
    // 180 seconds allow three levels, exactly as many as are offered, and the player moves on to
    // level 4.
    EXPECT_EQ(other["levels"].size(), 3u);
    EXPECT_EQ(other["user"]["money"], 300);
    EXPECT_EQ(other["user"]["level"], 4);
    EXPECT_TRUE(logged("merged the won levels of another device of vk:400 (3 new)"));
}

TEST_P(GameServerTest, FreshDevicesInARowArePacedAsOnePlayer) {
    // Each command names a device never seen and offers its won levels as a migration.
    const auto offer = [&](const std::string& act, const std::string& udid, int won) {
        // The offer always claims 99999 coins and an unbroken run of levels, so only the pace can
        // limit what is taken.
        const json progress = {{"c", 99999}, {"l", levelsUpTo(won)}};
        send("410", act, {{"loc_prog", progress.dump()}, {"is_migration", 1}, {"udid", udid}});
        // The count is read with a separate command because check_synch leaves the levels out of
        // its reply when the server is not ahead of the device.
        return send("410", "updateInfoUser").reply["levels"].size();
    };
    EXPECT_EQ(offer("auth", "phone-1", 40), 40u) << "the first contact adopts what play can reach";
    EXPECT_EQ(offer("auth", "phone-2", 150), 40u) << "no minute since the last login";
    EXPECT_EQ(offer("auth", "phone-3", 150), 40u);
    now += 120;
    EXPECT_EQ(offer("auth", "phone-4", 150), 42u) << "two minutes, two levels";
    // The login just before has used up the two minutes, so the check finds no time left to
    // credit. If the two commands kept separate times, this would return 44.
    EXPECT_EQ(offer("check_synch", "phone-5", 150), 42u) << "the check shares the pace";
    now += 60 * 60;
    // An hour would allow 60 levels at one a minute, but a single merge stops at 45: 42 + 45 = 87.
    EXPECT_EQ(offer("check_synch", "phone-6", 150), 87u) << "45 at most";
    EXPECT_TRUE(logged("merged the won levels of another device of vk:410 (0 new)"));
}

TEST_P(GameServerTest, ALevelEndsOnlyAPlayItsStartBeganLongEnoughAgo) {
    const json win = {{"loc", 1}, {"level", 1}, {"score", 100}, {"star", 3}, {"success", 1}};
    struct Case {
        const char* what;
        // Runs just before the row's end_game. It shifts command times with sentAgo, the seconds a
        // command's time lies behind the server's clock; a negative value puts it in the future.
        // Some rows leave it set on purpose, so that the final end_game is dated back too.
        std::function<void(GameServerTest&, const std::string&)> before;  // what the client sent first
        json end;
        const char* error;  // nullptr: the win is taken
    };
    const std::vector<Case> cases = {
        {"no new_game", [](GameServerTest&, const std::string&) {}, win, "no_new_game"},
        {"a new_game without a life",
         [](GameServerTest& t, const std::string& id) {
             // Eight lost plays spend the eight lives, and the 80 seconds they take are far too
             // short for one to come back. The new_game after them begins nothing, so the end
             // finds no play.
             for (int i = 0; i < 8; ++i) t.playLevel(id, {{"loc", 1}, {"level", 1}, {"success", 0}});
             t.send(id, "new_game");
         },
         win, "no_new_game"},
        {"faster than the minimum",
         [](GameServerTest& t, const std::string& id) {
             // The start is dated two seconds back and the end is sent at the current time, so the
             // play lasted two seconds.
             t.sentAgo = 2;
             t.send(id, "new_game");
             t.sentAgo = 0;
         },
         win, "too_fast"},
        {"a start that claims to come from the future",
         [](GameServerTest& t, const std::string& id) {
             t.sentAgo = -3600;
             t.send(id, "new_game");
             t.sentAgo = 0;
         },
         win, "too_fast"},
        {"beyond the unlocked level",
         [](GameServerTest& t, const std::string& id) {
             // The player is at level 1 and claims level 2. The start is dated back before the
             // login, as in the next row, but the error names the level and not the time.
             t.sentAgo = 60;
             t.send(id, "new_game");
             t.sentAgo = 0;
         },
         {{"loc", 1}, {"level", 2}, {"score", 100}, {"star", 3}, {"success", 1}},
         "level_not_reached"},
        // A hostile client's own times buy no time the server has not seen pass.
        {"a start dated back before the login",
         [](GameServerTest& t, const std::string& id) {
             // The login happened at the current clock time, so the hour the client claims lies
             // wholly before it. Counted from the login no time has passed.
             t.sentAgo = 3600;
             t.send(id, "new_game");
             t.sentAgo = 0;
         },
         win, "too_fast"},
        {"a second play dated back over the first",
         [](GameServerTest& t, const std::string& id) {
             // The first play runs from 60 to 50 seconds ago and wins level 1, which unlocks level
             // 2. The second claims to run from 60 to 52 seconds ago, inside the time the first
             // already used, so it is refused although its level is open.
             t.now += 60;
             t.sentAgo = 60;
             t.send(id, "new_game");
             t.sentAgo = 50;
             t.send(id, "end_game", {{"loc", 1}, {"level", 1}, {"score", 100}, {"star", 3}, {"success", 1}});
             t.sentAgo = 60;
             t.send(id, "new_game");
             t.sentAgo = 52;
         },
         {{"loc", 1}, {"level", 2}, {"score", 100}, {"star", 3}, {"success", 1}},
         "too_fast"},
        // Played offline: both arrive together from the resend queue, their times a play apart.
        {"a level played offline, delivered late",
         [](GameServerTest& t, const std::string& id) {
             // The clock moves an hour on, so a start dated 3600 seconds back falls on the login
             // and not before it. The end is dated 100 seconds after it, long enough for a play,
             // even though the server receives both at the same moment.
             t.now += 3600;
             t.sentAgo = 3600;
             t.send(id, "new_game");
             t.sentAgo = 3500;
         },
         win, nullptr},
    };
    int player = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh player for each row keeps plays, lives and won levels of one row out of the
        // next.
        const std::string id = std::to_string(++player);
        authWith(*this, id, 0);
        c.before(*this, id);
        json reply = send(id, "end_game", c.end).reply;
        // The row may have left sentAgo set for the end_game above. Without the reset it would
        // shift the commands of this row's last check and of the rows after it.
        sentAgo = 0;
        if (c.error) {
            EXPECT_EQ(reply["error"], c.error);
            // Looks only for the level that was refused, because a row may have won another one
            // properly: in the dated-back second play level 1 is booked and level 2 must not be.
            for (const json& booked : reply["levels"])
                EXPECT_FALSE(booked["loc"] == c.end["loc"] && booked["level"] == c.end["level"])
                    << "a refused end books nothing: " << booked.dump();
        } else {
            EXPECT_FALSE(reply.contains("error")) << reply.dump();
            EXPECT_EQ(reply["levels"].size(), 1u);
            EXPECT_EQ(send(id, "end_game", win).reply["error"], "no_new_game") << "one play, one end";
        }
    }
}

TEST_P(GameServerTest, LostLevelsCostLivesThatComeBackWithTime) {
    authWith(*this, "101", 0);
    // The first life lost starts the regeneration period, so my_time shows the full 1800 seconds.
    json lost = playLevel("101", {{"loc", 1}, {"level", 1}, {"score", 0}, {"star", 0}, {"success", 0}}).reply;
    EXPECT_EQ(lost["user"]["life"], 7);
    EXPECT_EQ(lost["user"]["my_time"], 1800);
    const std::int64_t firstLoss = now;  // the regeneration period began here
    // Seven more losses bring the lives from 7 to 0 and the clock 70 seconds on. They do not
    // restart the period, which the sum below depends on.
    for (int i = 0; i < 7; ++i) playLevel("101", {{"loc", 1}, {"level", 1}, {"success", 0}});
    EXPECT_EQ(send("101", "new_game").reply["new_game"], "no_life");
    EXPECT_EQ(send("101", "recover_life").reply["user"]["life"], 0) << "lives are not given for the asking";
    // Two full periods and ten seconds after the first loss: two lives are back, and 1800 - 10 =
    // 1790 seconds remain until the third. Had a later loss restarted the period, both numbers
    // would be lower or different.
    now = firstLoss + 1800 * 2 + 10;
    json back = send("101", "recover_life").reply;
    EXPECT_EQ(back["user"]["life"], 2);
    EXPECT_EQ(back["user"]["my_time"], 1790);
    json game = send("101", "new_game").reply;
    EXPECT_EQ(game["new_game"]["location"], 1);
    EXPECT_EQ(game["new_game"]["level"], 1);
}

TEST_P(GameServerTest, LocationsOpenOnlyAfterTheirLastLevel) {
    // debug_open_level needs a moderator, so 7 is made one. The server has been started by SetUp
    // already and is stopped and started again to run with the changed settings.
    settings.moderators = {"vk:7"};
    front->stop();
    start();
    authWith(*this, "7", 0);
    EXPECT_EQ(send("7", "just_unlock_location").reply["locked_on_loc"], true);
    // The jump puts the player at level 15 with the levels before it won. The level itself is
    // still open, so the location stays locked until the play below wins it.
    send("7", "debug_open_level", {{"loc", 1}, {"level", 15}});
    EXPECT_EQ(send("7", "validOpenLoc").reply["locked_on_loc"], true) << "level 15 is not won yet";
    json won = playLevel("7", {{"loc", 1}, {"level", 15}, {"score", 5}, {"star", 1}, {"success", 1}}).reply;
    EXPECT_EQ(won["user"]["loc"], 2);
    EXPECT_EQ(won["user"]["level"], 1);
    // The win has already moved the player to location 2, so the command only reports it. A second
    // step would show location 3.
    json open = send("7", "just_unlock_location").reply;
    EXPECT_EQ(open["unlocked_location"], 2);
    EXPECT_EQ(open["user"]["loc"], 2) << "opening twice does not skip a location";
}

// 101 stands at the last level of location 1 and asks friends for keys to location 2.
class LocationKeysTest : public GameServerTest {
protected:
    // Friendship has to be listed on both sides before requests arrive, so 101 names the helpers
    // and each helper names 101. The server is restarted here, so a test sets its own settings
    // before the call. A failed ASSERT leaves only this function, and the calling test goes on.
    void lockAtEndOfLocation1(const std::string& helpers) {
        settings.moderators = {"vk:101"};
        front->stop();
        start();
        authWith(*this, "101", 0, helpers);
        for (const auto& id : {"102", "103", "104"}) authWith(*this, id, 0, "101");
        send("101", "debug_open_level", {{"loc", 1}, {"level", 15}});
        ASSERT_EQ(send("101", "validOpenLoc").reply["locked_on_loc"], true);
        send("101", "request",
             {{"friend_id", helpers}, {"request_id", 1}, {"value", "episode"}, {"request_data", "1"}});
    }
    // The helper is the one who accepts: 101's request for a key lies in the helper's mail, and
    // friend_id names the asker it came from.
    json takeKey(const std::string& helper) {
        return send(helper, "accept_gift", {{"request_id", 1}, {"friend_id", "101"}, {"value", "episode"}})
            .reply;
    }
};

TEST_P(LocationKeysTest, ThreeFriendsKeysOpenTheNextLocationOnce) {
    lockAtEndOfLocation1("102,103,104");
    takeKey("102");
    takeKey("103");
    // The news travels with the asker's next updatemsg, so asking after the second key shows that
    // two are not enough.
    EXPECT_FALSE(send("101", "updatemsg").reply.contains("friends_unlocked_loc")) << "two keys of three";
    EXPECT_EQ(takeKey("104")["mail_in"], json::array());
    EXPECT_TRUE(logged("game: friends opened location 2 for vk:101"));

    json told = send("101", "updatemsg").reply;
    // The names come once, in the order the keys were given. The login afterwards no longer has
    // them, while the new location stays.
    EXPECT_EQ(told["friends_unlocked_loc"], json::array({"102", "103", "104"}));
    EXPECT_EQ(told["user"]["loc"], 2);
    EXPECT_EQ(told["user"]["level"], 1);
    EXPECT_EQ(told["user"]["isLockedOnLocation"], false);
    json again = send("101", "auth", {{"friends_list", "102,103,104"}}).reply;
    EXPECT_FALSE(again.contains("friends_unlocked_loc")) << "told once";
    EXPECT_FALSE(again.contains("locked_on_loc"));
    EXPECT_EQ(again["user"]["loc"], 2);
}

TEST_P(LocationKeysTest, KeysOpenNothingWhenOffOrWhenTheAskerHasMovedOn) {
    // Zero switches opening by friends off, so three keys change nothing. It is set before the
    // helper call because that call restarts the server.
    settings.friendsUnlockLocation = 0;
    lockAtEndOfLocation1("102,103,104");
    for (const auto& id : {"102", "103", "104"}) takeKey(id);
    json off = send("101", "auth", {{"friends_list", "102,103,104"}}).reply;
    EXPECT_FALSE(off.contains("friends_unlocked_loc"));
    EXPECT_EQ(off["user"]["loc"], 1);
    EXPECT_EQ(off["locked_on_loc"], true) << "the lock is reported at the next login";

    // With two keys now enough, the count below is reached and only the asker's position can stop
    // the opening. The restart keeps the players: 101 still stands at level 15 and can win it.
    settings.friendsUnlockLocation = 2;
    front->stop();
    start();
    // Keys for location 1 no longer open anything once the asker won its way out of it.
    playLevel("101", {{"loc", 1}, {"level", 15}, {"score", 5}, {"star", 1}, {"success", 1}});
    // A day and a second lets the locks from the first request run out; until then the same
    // friends cannot be asked for the same kind again.
    now += 24 * 3600 + 1;
    send("101", "request",
         {{"friend_id", "102,103"}, {"request_id", 1}, {"value", "episode"}, {"request_data", "1"}});
    takeKey("102");
    takeKey("103");
    json moved = send("101", "updatemsg").reply;
    EXPECT_FALSE(moved.contains("friends_unlocked_loc"));
    // Location 2 comes from the win. Had the two keys counted as well, the player would have been
    // moved beyond it.
    EXPECT_EQ(send("101", "updateInfoUser").reply["user"]["loc"], 2);
}

// Tests belong to the fixture class they name, so this runs the two LocationKeysTest cases and
// does not repeat those of GameServerTest. A derived fixture needs its own instantiation for its
// tests to run.
INSTANTIATE_TEST_SUITE_P(Stores, LocationKeysTest, eachStore(), storeName);

TEST_P(GameServerTest, DebugCommandsAreForModeratorsOnly) {
    // Moderators are named as network and id. The bare "9" is there to show that an entry without
    // a network matches nobody.
    settings.moderators = {"vk:7", "9"};
    settings.debugDeployment = true;
    front->stop();
    start();
    authWith(*this, "101", 10);
    json refused = send("101", "debug_money").reply;
    EXPECT_EQ(refused["error"], "forbidden");
    EXPECT_EQ(refused["user"]["money"], 10);
    EXPECT_TRUE(logged("debug_money refused for vk:101: not a moderator"));
    // One set of fields serves all six commands. They are refused for who sends them, even with
    // debugDeployment switched on.
    for (const char* act :
         {"debug_life", "debugMoneySilver", "cheatBoosters", "debug_open_level", "reset", "reset_memcache"})
        EXPECT_EQ(send("101", act, {{"id", 1}, {"setVal", "10"}, {"loc", 2}, {"level", 1}}).reply["error"],
                  "forbidden")
            << act;

    json auth = authWith(*this, "7", 10);
    EXPECT_EQ(auth["moderators"], json({{"7", true}}));
    EXPECT_EQ(send("7", "debug_money").reply["user"]["money"], 5000000);
    EXPECT_EQ(
        boosterCount(send("7", "cheatBoosters", {{"id", "3"}, {"setVal", "10"}}).reply["user_boosters"], "3"),
        10);
    // setVal is the new count and not an amount to add: after 10, a value of 0 empties the
    // booster.
    EXPECT_EQ(
        boosterCount(send("7", "cheatBoosters", {{"id", "3"}, {"setVal", "0"}}).reply["user_boosters"], "3"),
        0);
    json jump = send("7", "debug_open_level", {{"loc", 2}, {"level", 3}}).reply;
    // Jumping to location 2 level 3 counts the levels before it as won: 15 of location 1 and 2 of
    // location 2.
    EXPECT_EQ(jump["levels"].size(), 17u);
    EXPECT_EQ(jump["user"]["loc"], 2);
    EXPECT_EQ(jump["debug_load_level_ready"], 1);
    json reset = send("7", "reset").reply;
    EXPECT_EQ(reset["levels"], json::array());
    EXPECT_EQ(reset["user"]["money"], 300);
    EXPECT_EQ(send("9", "debug_life").reply["error"], "forbidden") << "a bare id names no moderator";
    // The moderator's id claimed without the moderator's key, or in another network.
    EXPECT_EQ(send("7", "debug_money", {}, std::nullopt, "a-made-up-key").body, "");
    // The same id in another network is another player. The log and the moderator list use the
    // short network name, vk for vkm and ok for okm. The field is set back right after, since
    // later sends read it as well.
    network = "okm";
    EXPECT_EQ(send("7", "debug_money").reply["error"], "forbidden") << "ok:7 is not vk:7";
    network = "vkm";
    EXPECT_EQ(authWith(*this, "101", 0)["moderators"], json::object());
}

TEST_P(GameServerTest, CheckSynchSendsServerProgressOnlyWhenItIsAhead) {
    json progress = {{"l", levelsRecord({{1, 1}, {1, 2}, {1, 3}})}};
    send("101", "auth", {{"loc_prog", progress.dump()}});
    json behind = {{"l", levelsRecord({{1, 1}})}};
    // The device has one level and the server three, so the reply hands over the server's list and
    // update_soc_prog is false.
    json r =
        send("101", "check_synch", {{"udid", "x"}, {"loc_prog", behind.dump()}, {"is_migration", 0}}).reply;
    EXPECT_EQ(r["update_soc_prog"], false);
    EXPECT_EQ(r["levels"].size(), 3u);
    json same =
        send("101", "check_synch", {{"udid", "x"}, {"loc_prog", progress.dump()}, {"is_migration", 0}}).reply;
    // Equal progress does not count as the server being ahead. The flag turns true and the levels
    // are left out, so a reader of this reply has to expect the key to be missing.
    EXPECT_EQ(same["update_soc_prog"], true);
    EXPECT_FALSE(same.contains("levels"));
}

TEST_P(GameServerTest, MalformedRequestsAreAnsweredWithAnErrorAndLogged) {
    struct Case {
        const char* name;
        std::string data;
    };
    // Each row fails one step later than the one before: nothing to decode, not decodable, decoded
    // but not JSON, and JSON of the wrong kind.
    const std::vector<Case> cases = {
        {"no data", ""},
        {"bad Base64", "%%%%****"},
        {"not JSON", Base64::EncodeBytes("{not json")},
        {"JSON but no object", Base64::EncodeBytes("[1,2,3]")},
    };
    for (const auto& c : cases) {
        Sent sent = postData("/nestora_mobile/index.php", c.data);
        EXPECT_EQ(sent.status, 400) << c.name;
        EXPECT_TRUE(sent.reply.contains("error")) << c.name;
    }
    EXPECT_TRUE(logged("game: refused a command from 127.0.0.1"));

    // A signed command without a player identity.
    json fields = {{"rid", 1}};
    // The network is missing and the id is the text "null". The record is well formed and signed
    // with the device's key, so what is left to refuse is the identity.
    SealedCommand anonymous = WireCodec::sealCommand("auth", fields, {std::nullopt, "null", 1}, deviceKey);
    EXPECT_EQ(postData("/nestora_mobile/index.php", anonymous.data).status, 400);

    // A body beyond the front's limit is refused before it is read whole.
    std::string huge(static_cast<size_t>(settings.maxCommandBytes) + 16, 'A');
    auto res =
        client()->Post("/nestora_mobile/index.php", "data=" + huge, "application/x-www-form-urlencoded");
    // The server may answer 413 or close the connection while the client is still sending, in
    // which case there is no response at all. Both count as a refusal.
    EXPECT_TRUE(!res || res->status == 413);

    // The server is still there and unknown commands change nothing.
    Sent unknown = send("101", "no_such_command");
    // An unknown command is no error: it gets status 200 and an empty object. The 300 coins read
    // next are those of a new player.
    EXPECT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.reply, json::object());
    EXPECT_EQ(send("101", "updateInfoUser").reply["user"]["money"], 300);
}

TEST_P(GameServerTest, RequestsReachRegisteredFriendsOnceAndGiftsAreTaken) {
    authWith(*this, "101", 0, "102,103,104");
    authWith(*this, "102", 0, "101");
    // 104 never played: no mail for it. 105 lists 101, but 101 does not list 105.
    authWith(*this, "105", 0, "101");
    playLevel("102", {{"loc", 1}, {"level", 1}, {"success", 0}});  // 102 has 7 lives

    json sent =
        send("101", "request", {{"friend_id", "102,104,105"}, {"request_id", 3}, {"value", "life"}}).reply;
    // Of the three receivers only 102 is left: 104 is not registered, and 105 is not in 101's own
    // list. The others are skipped without failing the request.
    ASSERT_EQ(sent["mail_out"].size(), 1u);
    EXPECT_EQ(sent["mail_out"][0]["to_user_id"], "102");
    // The lock names the friend and the kind of request, here 3. A request of another kind to the
    // same friend is not covered by it.
    EXPECT_EQ(sent["friends_lock"], json::array({json{{"friend_id", "102"}, {"value", 3}}}));
    // Locked for this kind: a second send reaches nobody.
    EXPECT_EQ(
        send("101", "request", {{"friend_id", "102"}, {"request_id", 3}, {"value", "life"}}).reply["error"],
        "no_receiver");

    json inbox = send("102", "updatemsg").reply;
    ASSERT_EQ(inbox["mail_in"].size(), 1u);
    EXPECT_EQ(inbox["mail_in"][0]["user_id"], "101");
    EXPECT_EQ(inbox["mail_in"][0]["value"], "life");
    EXPECT_EQ(inbox["mail_in"][0]["time_add"], "2026-01-01 00:00:10") << "sent after 102's play of 10 s";
    EXPECT_EQ(send("105", "updatemsg").reply["mail_in"], json::array());

    json taken =
        send("102", "accept_gift", {{"request_id", 3}, {"friend_id", "101"}, {"value", "life"}}).reply;
    EXPECT_EQ(taken["mail_in"], json::array());
    // The lost play left 102 with 7 lives, so there is room for the gift to show: 7 + 1 = 8. With
    // full lives this check could not tell whether the gift arrived.
    EXPECT_EQ(taken["user"]["life"], 8);
    // Taking the gift removes it from the inbox, so it cannot be taken twice. The sender's copy
    // stays and changes its status to 1.
    EXPECT_EQ(send("102", "accept_gift", {{"request_id", 3}, {"friend_id", "101"}}).reply["error"],
              "no_such_mail");
    EXPECT_EQ(send("101", "updatemsg").reply["mail_out"][0]["status"], 1);

    // The lock runs out with the request lifetime (24 hours).
    now += 24 * 3600 + 1;
    // One second past the lifetime is enough to lift the lock. The new request then joins the old
    // one in mail_out, which makes two.
    EXPECT_EQ(send("101", "updatemsg").reply["friends_lock"], json::array());
    EXPECT_EQ(send("101", "request", {{"friend_id", "102"}, {"request_id", 3}, {"value", "life"}})
                  .reply["mail_out"]
                  .size(),
              2u);
}

TEST_P(GameServerTest, AHelpersAnswerReachesTheAskerAsOneLife) {
    authWith(*this, "101", 0, "102");
    authWith(*this, "102", 0, "101");
    playLevel("101", {{"loc", 1}, {"level", 1}, {"success", 0}});  // 101 has 7 lives
    // Kind 4 asks for help and kind 3 carries a life. The two directions use different kinds,
    // which is why the answer below locks 101 for the helper under 3.
    ASSERT_EQ(send("101", "request", {{"friend_id", "102"}, {"request_id", 4}, {"value", "help"}})
                  .reply["mail_out"]
                  .size(),
              1u);

    // The helper's client answers as the mail row does: the life, then the help taken.
    json answered =
        send("102", "request", {{"friend_id", "101"}, {"request_id", 3}, {"value", "request_help_life"}})
            .reply;
    EXPECT_EQ(answered["friends_lock"], json::array({json{{"friend_id", "101"}, {"value", 3}}}));
    EXPECT_EQ(send("102", "accept_gift", {{"request_id", 4}, {"friend_id", "101"}, {"value", "help"}})
                  .reply["mail_in"],
              json::array());

    json inbox = send("101", "updatemsg").reply["mail_in"];
    ASSERT_EQ(inbox.size(), 1u) << "one life, not a second message the row cannot take: " << inbox.dump();
    // The helper sent request_help_life, but the asker's mail holds a plain life of kind 3, which
    // accept_gift can take like any other gift: 7 + 1 = 8.
    EXPECT_EQ(inbox[0]["value"], "life");
    EXPECT_EQ(inbox[0]["request_id"], 3);
    EXPECT_EQ(inbox[0]["user_id"], "102");
    EXPECT_EQ(send("101", "accept_gift", {{"request_id", 3}, {"friend_id", "102"}, {"value", "life"}})
                  .reply["user"]["life"],
              8);
    EXPECT_EQ(send("101", "updatemsg").reply["mail_out"][0]["status"], 1) << "the help was taken";
}

TEST_P(GameServerTest, FriendsSeeEachOthersPositionsAndTops) {
    authWith(*this, "101", 0, "102");
    authWith(*this, "102", 0, "101");
    playLevel("102", {{"loc", 1}, {"level", 1}, {"score", 900}, {"star", 3}, {"success", 1}});
    playLevel("101", {{"loc", 1}, {"level", 1}, {"score", 400}, {"star", 1}, {"success", 1}});
    json auth = send("101", "auth", {{"friends_list", "102"}}).reply;
    // 102 won level 1 and so stands at level 2. friends_score holds the friend alone, while
    // level_top below includes the asking player and puts the higher score first, 900 before 400.
    EXPECT_EQ(auth["friends_level"], json::array({json{{"user_id", "102"}, {"loc", 1}, {"level", 2}}}));
    ASSERT_EQ(auth["friends_score"].size(), 1u);
    EXPECT_EQ(auth["friends_score"][0]["score"], 900);
    json top =
        send("101", "level_top", {{"loc", 1}, {"level", 1}, {"friends_list", "102"}}).reply["level_top"];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]["user_id"], "102");
    EXPECT_EQ(top[1]["user_id"], "101");
}

// A player's own commands run on a copy of their state outside the store while friends'
// requests write into that state through the store: every purchase, every resend and every
// mail must still be kept exactly once.
TEST_P(GameServerTest, ConcurrentCommandsOnOnePlayerAreEachKeptOnce) {
    // 4 buyers with 8 purchases each make 32 packs, costing 32 x 150 = 4800 of the 10000 coins and
    // bringing 32 x 3 = 96 boosters. The purse has to cover them, otherwise refusals would spoil
    // the sums.
    constexpr int kBuyers = 4, kBuysEach = 8, kFriends = 6;
    std::string friends;
    for (int f = 0; f < kFriends; ++f) friends += (f ? "," : "") + std::to_string(201 + f);
    authWith(*this, "101", 10000, friends);
    for (int f = 0; f < kFriends; ++f) authWith(*this, std::to_string(201 + f), 0, "101");
    const json before = send("101", "buy_booster", {}).reply;  // no fields: changes nothing
    const std::int64_t boostersBefore = boosterCount(before["user_boosters"], "1");

    json pack = {{"booster_id", 1}, {"key", "pack_1"}, {"tutorialItem", 0}};
    std::vector<std::thread> threads;
    for (int b = 0; b < kBuyers; ++b) {
        // The loop variable is captured by value because it changes while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined before the test
        // ends.
        threads.emplace_back([&, b] {
            for (int i = 0; i < kBuysEach; ++i) {
                // Each buyer has a range of 100 ids, so no two purchases share one as long as
                // kBuysEach stays at 100 or less. The friends count from 20000.
                const std::int64_t rid = 10000 + b * 100 + i;
                send("101", "buy_booster", pack, rid);
                send("101", "buy_booster", pack, rid);  // the same command again
            }
        });
    }
    for (int f = 0; f < kFriends; ++f) {
        threads.emplace_back([&, f] {
            send(std::to_string(201 + f), "request",
                 {{"friend_id", "101"}, {"request_id", 3}, {"value", "life"}}, 20000 + f);
        });
    }
    // The totals mean something only once every thread is done, so the final state is read after
    // the joins.
    for (auto& t : threads) t.join();

    const json last = send("101", "buy_booster", {}).reply;
    // 10000 - 4800 = 5200. A lost update would leave more coins, and a resend that was applied
    // would leave fewer.
    EXPECT_EQ(last["user"]["money"], 10000 - kBuyers * kBuysEach * 150);
    EXPECT_EQ(boosterCount(last["user_boosters"], "1"), boostersBefore + kBuyers * kBuysEach * 3);
    // One mail from each friend. Fewer would mean that a purchase wrote its older copy of the
    // player over a mail that arrived meanwhile.
    EXPECT_EQ(send("101", "updatemsg").reply["mail_in"].size(), static_cast<size_t>(kFriends));
}

TEST_P(GameServerTest, DiscountOfferIsAnsweredAsText) {
    authWith(*this, "101", 0);
    // No offer in the settings: never one to take.
    EXPECT_EQ(send("101", "check_can_buy_discount").reply["can_buy_discount"], "0");
}

// Placed after the last test, though gtest would also accept it earlier: the tests of a suite are
// combined with its stores only when the tests are registered to run.
INSTANTIATE_TEST_SUITE_P(Stores, GameServerTest, eachStore(), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, DevelopmentStoreTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test
