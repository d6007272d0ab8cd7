/*
 * Sends signed commands to a game server and checks where its limits on size, rate, messages and
 * gifts take hold, and that what lies within them is taken whole. A test changes settings first
 * and then calls start(), after which send() seals a command for a player and returns status and
 * reply. Time is the fixture's own "now", which tests move forward to open a new minute, hour or
 * day. Most tests run on each store; the message-count test wraps its store to force a transaction
 * to run twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "protocol/NetworkLoginProof.h"
#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

class GameServerLimitsTest : public GameServerOnEachStore {};

// The local progress of a player who has won every level, with every store full, as the
// client's record holds it.
json longTimePlayer() {
    // 13 locations of 15 levels give 195 entries, the number the login's reply must list.
    json levels = json::array();
    for (int loc = 1; loc <= 13; ++loc)
        for (int level = 1; level <= 15; ++level)
            levels.push_back({{"loc", loc},
                              {"level", level},
                              {"score", 123456},
                              {"star", 3},
                              {"savepets", 12},
                              {"smart", 3},
                              {"repeat", 2}});
    // Boosters hold numbers and amulets the text "1", both under ids written as text, while the
    // free list holds the ids as numbers.
    json boosters = json::object(), amulets = json::object(), free = json::array();
    for (int id = 1; id <= 40; ++id) {
        boosters[std::to_string(id)] = 9999;
        amulets[std::to_string(id)] = "1";
        free.push_back(id);
    }
    return {{"a", amulets}, {"b", boosters},       {"l", levels},        {"qst", json::object()},
            {"lf", 8},      {"lf_tm", 1767225600}, {"lf_count_time", 0}, {"max_lf", 8},
            {"c", 99999},   {"ts", 585},           {"free_boost", free}};
}

TEST_P(GameServerLimitsTest, ALongTimePlayersLoginAndBackupAreTakenWhole) {
    start();
    const json progress = longTimePlayer();
    std::string friends;
    // 500 ids of six digits and 499 commas make 3499 characters, on top of the progress.
    for (int i = 0; i < 500; ++i) friends += (i ? "," : "") + std::to_string(900000 + i);
    // The progress is a text inside the record, so it is JSON within JSON and its quotes are
    // escaped, which makes the form larger still.
    const json fields = {
        {"loc_prog", progress.dump()}, {"is_migration", 1}, {"friends_list", friends}, {"udid", "dev-195"}};
    Sent login = send("195", "auth", fields);
    ASSERT_EQ(login.status, 200) << "a form of " << login.body.size() << " bytes";
    EXPECT_EQ(login.reply["levels"].size(), 195u);
    Sent check =
        send("195", "check_synch", {{"loc_prog", progress.dump()}, {"is_migration", 0}, {"udid", "dev-195"}});
    ASSERT_EQ(check.status, 200);
    EXPECT_EQ(check.reply["update_soc_prog"], true);
    Sent backup =
        sendMob("auth_mob", {{"loc_data", progress.dump()}, {"gcid", nullptr}, {"udid", "dev-195"}});
    ASSERT_EQ(backup.status, 200);
    EXPECT_TRUE(backup.reply.contains("gc_sync"));
    // Guards the test itself: if the sample player shrank below this size, the checks above would
    // pass without proving anything about large forms.
    EXPECT_GT(WireCodec::encodeRecord(fields).size(), 8192u)
        << "larger than the library's default form limit";
}

TEST_P(GameServerLimitsTest, AFriendsListOfTwoMillionIdsIsCappedAndAsAListNeverParsed) {
    start();
    std::string ids;
    // Two million ids of seven digits with their commas come to 15,999,999 characters.
    for (int i = 0; i < 2'000'000; ++i) ids += (i ? "," : "") + std::to_string(1'000'000 + i);
    // Built by hand and passed straight to handle(), so no limit of the HTTP layer can stop the
    // record before the game code sees it. The last field proves the network login.
    json fields = {{"rid", nextRid()},
                   {"friends_list", ids},
                   {"device_key", deviceKey},
                   {"soc_auth_key", networkLoginProof(kVkApp, "42", kVkSecret)}};
    // A first login is sealed with the device key that it carries itself.
    const auto text = WireCodec::sealCommand("auth", fields, {std::string("vkm"), "42", kStart}, deviceKey);
    const GameAnswer taken = game->handle(text.data, "127.0.0.1");
    ASSERT_EQ(taken.status, 200);
    // Reads the stored state and not the reply, so the cap is checked on what was kept. The first
    // id sent must also be the first one kept.
    const json friends = storage->transact([](StorageTransaction& tx) {
        return tx.loadState(tx.findPlayerByNetwork("vk", "42")->id).social["friends"];
    });
    ASSERT_EQ(friends.size(), static_cast<size_t>(settings.maxFriends));
    EXPECT_EQ(friends[0], "1000000");

    // The same ids as a JSON list: refused before the record is parsed or its signature checked.
    json list = json::array();
    for (int i = 0; i < 2'000'000; ++i) list.push_back(1'000'000 + i);
    // The signature is wrong on purpose. Had the record come as far as the signature check, the
    // log would show the message whose absence is asserted at the end.
    const json record = {{"act", "auth"},  {"user_id", "42"},      {"social", "vk"},
                         {"time", kStart}, {"friends_list", list}, {"sig", "0"}};
    const GameAnswer refused = game->handle(WireCodec::encodeRecord(record), "127.0.0.1");
    EXPECT_EQ(refused.status, 400);
    EXPECT_TRUE(logged("game: refused a command from 127.0.0.1: data is not a command record"));
    EXPECT_FALSE(logged("wrong signature on \"auth\" of vk:42"));
}

TEST_P(GameServerLimitsTest, CommandsAreLimitedPerPlayerAndPerAddress) {
    settings.gameRequestsPerMinute = 5;
    settings.gameRequestsPerMinuteByAddress = 8;
    start();
    std::vector<int> statuses;
    // The first five commands use up the player's share, and the sixth is refused.
    for (int i = 0; i < 6; ++i) statuses.push_back(send("101", "refresh_money").status);
    EXPECT_EQ(statuses, std::vector<int>({200, 200, 200, 200, 200, 429}));
    Sent refused = send("101", "refresh_money");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body, "errror") << "the body on which the client tries again later";
    // Another player of the same address has a share of their own, up to the address's.
    EXPECT_EQ(send("102", "refresh_money").status, 200);
    // Refused commands count for the address too: player 101 sent 7, of which 5 were taken, and
    // the first of 102 made 8, so this ninth is over. Counting only the taken ones would give 6
    // before it and let it through.
    EXPECT_EQ(send("102", "refresh_money").status, 429) << "the address has used its 8";
    // Two commands of this player were refused by now, but only one line was written.
    EXPECT_EQ(log_.count("too many commands of player vk:101"), 1)
        << "logged once a minute, not for every refusal";
    now += 60;
    EXPECT_EQ(send("101", "refresh_money").status, 200) << "a new minute";
    // Forged commands do not use up a player's share.
    for (int i = 0; i < 5; ++i) send("102", "refresh_money", {}, std::nullopt, "wrong-key");
    // Five forged commands would have filled this player's share of 5 had they counted. The
    // address stays within its 8 even if they count there: one of 101, five forged and this one
    // make 7.
    EXPECT_EQ(send("102", "refresh_money").status, 200);
}

TEST_P(GameServerLimitsTest, ALimitOfZeroIsNoLimit) {
    settings.gameRequestsPerMinute = 0;
    settings.gameRequestsPerMinuteByAddress = 0;
    start();
    // 30 commands in the same minute are far above the limits of the test before.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(send("101", "refresh_money").status, 200) << i;
}

TEST_P(GameServerLimitsTest, MessagesToFriendsReachOnlyPlayingFriendsWithinLimits) {
    settings.notificationsPerHour = 2;
    settings.maxNotificationChars = 20;
    start();
    // 101 names 102 and 103 as friends, but 103 never logs in, and 104 plays without being named.
    // 102 sends no friends list, so the sender's own list is what counts.
    send("101", "auth", {{"friends_list", "102,103"}});
    send("102", "auth", {});
    send("104", "auth", {});
    struct Case {
        const char* what;
        std::string to;
        std::string message;
        const char* error;  // nullptr: sent
        int sent;
    };
    // The order of the rows matters because all are sent within one hour with a limit of 2. The
    // four refused rows at the start use nothing up: the next two are still sent, and the last is
    // refused. Of the four receivers in the fifth row only 102 is a playing friend, so one message
    // is sent.
    const std::vector<Case> cases = {
        {"a friend who never played", "103", "wall_ask_life", "no_receiver", 0},
        {"a player who is no friend", "104", "wall_ask_life", "no_receiver", 0},
        {"an empty text", "102", "", "message_length", 0},
        {"a text over the cap", "102", std::string(21, 'x'), "message_length", 0},
        {"a playing friend among others", "102,103,104,../x", "wall_ask_life", nullptr, 1},
        {"the second of the hour", "102", "wall_ask_location", nullptr, 1},
        {"the third of the hour", "102", "wall_ask_life", "too_many_messages", 0},
    };
    for (const auto& c : cases) {
        json r = send("101", "send_api_request", {{"users_id", c.to}, {"message", c.message}}).reply;
        SCOPED_TRACE(c.what);
        if (c.error) {
            EXPECT_EQ(r["error"], c.error);
        } else {
            EXPECT_FALSE(r.contains("error")) << r["error"];
            EXPECT_EQ(r["sent"], c.sent);
        }
    }
    EXPECT_TRUE(logged("send_api_request refused for vk:101: too many messages this hour"));
    // A full hour later the count starts again.
    now += 3600;
    EXPECT_EQ(send("101", "send_api_request", {{"users_id", "102"}, {"message", "hi"}}).reply["sent"], 1);
}

// A store that gives its next transaction up once after the work has run, as a database does
// for another transaction's sake, lets `meanwhile` run, and runs the work again.
class GivesUpOnce final : public Storage {
public:
    explicit GivesUpOnce(std::unique_ptr<Storage> inner) : inner_(std::move(inner)) {}
    // Set by a test just before the command whose transaction is to run twice; that transaction
    // clears it.
    bool giveUpNext = false;
    // Runs once, after the first run was given up and before the second begins, in the place of a
    // command that another request commits in between.
    std::function<void()> meanwhile;

    std::optional<StateSnapshot> snapshot(std::string_view network, std::string_view userId) override {
        return inner_->snapshot(network, userId);
    }
    void transaction(const std::function<void(StorageTransaction&)>& work) override {
        // The flag is cleared before anything runs, so a transaction started by `meanwhile` goes
        // straight through and is not given up as well.
        if (std::exchange(giveUpNext, false)) {
            try {
                inner_->transaction([&](StorageTransaction& tx) {
                    work(tx);
                    // Thrown after the work has finished, so the inner store must drop everything
                    // the first run wrote. Whatever the work keeps outside the store stays, which
                    // is where counting twice would show.
                    throw GivenUp();
                });
            } catch (const GivenUp&) {
            }
            // Emptied before it is called, so it cannot run for a later transaction.
            if (meanwhile) std::exchange(meanwhile, nullptr)();
        }
        inner_->transaction(work);
    }
    int schemaVersion() override { return inner_->schemaVersion(); }
    std::string_view kind() const override { return inner_->kind(); }
    WindowCounter* sharedWindows() override { return inner_->sharedWindows(); }

private:
    // A private type, so the catch above takes only this class's own throw; an error of the work
    // itself goes on to the caller.
    struct GivenUp {};
    std::unique_ptr<Storage> inner_;
};

// On SQLite the player's state is in memory, so the message's own transaction is the next one
// the store runs; PostgreSQL's look-up of the signing key would take the give-up instead.
using MessageCountTest = GameServerFixture;

TEST_F(MessageCountTest, AMessageIsCountedOnceHoweverOftenItIsSentOrRun) {
    settings.notificationsPerHour = 2;
    // The server owns the wrapped store, and this pointer only steers it. It is set when start()
    // calls wrapStore, so it must not be used earlier.
    GivesUpOnce* store = nullptr;
    wrapStore = [&store](std::unique_ptr<Storage> inner) {
        auto wrapped = std::make_unique<GivesUpOnce>(std::move(inner));
        store = wrapped.get();
        return std::unique_ptr<Storage>(std::move(wrapped));
    };
    start();
    send("101", "auth", {{"friends_list", "102"}});
    send("102", "auth", {});
    // The caller picks the command id: the same id again is a resend, a new one is another
    // message.
    const auto message = [this](std::int64_t rid) {
        return send("101", "send_api_request", {{"users_id", "102"}, {"message", "hi"}}, rid).reply;
    };
    enum class Resend { None, AfterAnotherCommand, WhileItsRunIsGivenUp };
    struct Case {
        const char* what;
        bool givenUp;  // the store runs the message's transaction twice
        Resend resend;
    };
    const std::vector<Case> cases = {
        {"a first send", false, Resend::None},
        {"a resend of the same id after another command", false, Resend::AfterAnotherCommand},
        {"a send whose transaction the store runs again", true, Resend::None},
        {"a resend committed while the first run was given up: the rerun answers from the replay record",
         true, Resend::WhileItsRunIsGivenUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        now += 3600;  // a new hour for each case
        const std::int64_t rid = nextRid();
        // Set right before the message, so no other transaction can take the give-up.
        store->giveUpNext = c.givenUp;
        // The resend runs inside the message call below, so the id captured by reference is still
        // alive. It commits and is answered with one sent; the rerun then finds the recorded reply
        // and gives the same answer without counting again.
        if (c.resend == Resend::WhileItsRunIsGivenUp)
            store->meanwhile = [&] { EXPECT_EQ(message(rid)["sent"], 1); };
        EXPECT_EQ(message(rid)["sent"], 1);
        EXPECT_FALSE(store->giveUpNext) << "the message's transaction was the one given up";
        // Another command comes in between, so the resend is no longer of the player's latest
        // command and must still be recognised.
        if (c.resend == Resend::AfterAnotherCommand) {
            ASSERT_EQ(send("101", "refresh_money").status, 200);
            EXPECT_EQ(message(rid)["sent"], 1);
        }
        // One of the hour's two is used: a new id is sent, the next one refused.
        EXPECT_EQ(message(nextRid())["sent"], 1);
        // With a limit of 2 the pair of checks fixes the count at exactly one: had the case
        // counted twice, the message before would be refused, and had it not counted, this one
        // would be sent.
        EXPECT_EQ(message(nextRid())["error"], "too_many_messages");
    }
}

TEST_P(GameServerLimitsTest, GiftsThatCreditAreTakenWithinTheDaysLimitAndTheRestWaits) {
    settings.giftsAcceptedPerDay = 2;
    start();
    // The friendship is named from both sides: 104 lists the three senders, and each sender lists
    // 104 when logging in.
    send("104", "auth", {{"friends_list", "101,102,103"}});
    for (const char* sender : {"101", "102", "103"}) {
        send(sender, "auth", {{"friends_list", "104"}});
        ASSERT_FALSE(send(sender, "request", {{"friend_id", "104"}, {"request_id", 6}, {"value", "money"}})
                         .reply.contains("error"));
    }
    // The balance before any gift, so the checks below depend only on what the gifts add.
    const std::int64_t coins = send("104", "refresh_money").reply["user"]["money"];
    const std::int64_t gift = 30;  // "request_money" of the tables
    auto accept = [&](const char* from) {
        return send("104", "accept_gift", {{"request_id", 6}, {"friend_id", from}}).reply;
    };
    EXPECT_EQ(accept("101")["user"]["money"], coins + gift);
    EXPECT_EQ(accept("102")["user"]["money"], coins + 2 * gift);
    // The limit of 2 is used up. The refusal comes with the player's state: the money stays at 60
    // above the start, and the third mail is still there.
    json third = accept("103");
    EXPECT_EQ(third["error"], "gift_limit");
    EXPECT_EQ(third["user"]["money"], coins + 2 * gift);
    EXPECT_EQ(third["mail_in"].size(), 1u) << "the mail waits for another day";
    EXPECT_TRUE(logged("accept_gift refused for vk:104: the day's 2 gifts are taken"));
    now += 24 * 3600;
    // After a day the same mail can be accepted, which brings the total to 90 above the start.
    EXPECT_EQ(accept("103")["user"]["money"], coins + 3 * gift);
}

// Only the parametrised tests are run for each store; MessageCountTest is not among them.
INSTANTIATE_TEST_SUITE_P(Stores, GameServerLimitsTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test
