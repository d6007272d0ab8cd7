/*
 * Plays mobile devices talking to the mob server and checks which progress, notifications, push
 * tokens and bug reports it keeps, returns or refuses. Progress requests go through device() or
 * sendMob() and are signed with a device key; a record is bound to the first key that proves
 * itself, and later requests are held against it. Notifications and push tokens are signed with a
 * player's secret instead, while bug reports are plain uploads. SetUp() puts low limits in the
 * settings before start(), and tests move `now` to let a limit's period pass. Records without a
 * key are written straight into the store.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "protocol/WireCodec.h"
#include "tests/server/support/GameServerFixture.h"

namespace nestora::server::test {
namespace {

using nlohmann::json;

// A client's saved state with `won` levels and full lives. The number of levels decides which side
// is further along; the coins mostly serve to tell which copy of the progress came back. With
// `won` at 0 the level list is empty, which is how a reinstalled device looks.
json progressWith(int won, std::int64_t coins) {
    json levels = json::array();
    for (int n = 1; n <= won; ++n) levels.push_back({{"loc", 1}, {"level", n}, {"score", 100}, {"star", 3}});
    return {{"l", levels},         {"c", coins}, {"b", json::object()},
            {"a", json::object()}, {"lf", 8},    {"max_lf", 8}};
}

class MobServerTest : public GameServerOnEachStore {
public:
    // The limits are low so that a test can reach them with few requests, and they must be set
    // before start().
    void SetUp() override {
        GameServerOnEachStore::SetUp();
        settings.mobRequestsPerMinute = 20;
        settings.notificationsPerHour = 3;
        settings.maxNotificationChars = 40;
        start();
    }
    // Sends one progress request under the fixture's own device key. The progress is JSON packed
    // as text in loc_data, and a null gcid means that the device has no achievements id.
    json device(const std::string& act, const std::string& udid, const json& progress, json gcid = nullptr) {
        return sendMob(act, {{"loc_data", progress.dump()}, {"gcid", gcid}, {"udid", udid}}).reply;
    }
    httplib::Result upload(const std::string& name, const std::string& content) {
        // The wanted path travels as the ordinary field file_log_name; the file part has a fixed
        // file name of its own, which plays no role in the checks.
        httplib::MultipartFormDataItems items = {
            {"file_log_name", name, "", ""}, {"file_log", content, "file_log", "application/octet-stream"}};
        return client()->Post("/nestora_mob_server/bugreports/backend/upload.php", items);
    }
};

TEST_P(MobServerTest, DeviceProgressIsKeptAndRestoredAfterAReinstall) {
    // A fresh device with nothing on either side starts afresh.
    EXPECT_EQ(device("auth_mob", "udid-1", progressWith(0, 300)), json({{"gc_sync", json::object()}}));
    // A device with progress registers it.
    EXPECT_EQ(device("auth_mob", "udid-1", progressWith(3, 500))["gc_sync"], json({{"set_user", 1}}));
    // Five levels against the three kept so far: the device is ahead, so it is told to go on with
    // its own copy.
    EXPECT_EQ(device("update_data_user", "udid-1", progressWith(5, 700))["gc_sync"],
              json({{"use_local", 1}}));
    EXPECT_TRUE(logged("auth_mob"));

    // After a reinstall the same device id brings no progress and gets the server's back.
    json restored = device("auth_mob", "udid-1", progressWith(0, 300))["gc_sync"];
    ASSERT_TRUE(restored.contains("server_prog"));
    // Five levels and 700 coins are those of update_data_user, so the later request replaced the 3
    // levels and 500 coins registered first.
    EXPECT_EQ(restored["server_prog"]["l"].size(), 5u);
    EXPECT_EQ(restored["server_prog"]["c"], 700);
    // An empty device never wipes what the server holds.
    device("update_data_user", "udid-1", progressWith(0, 300));
    // Still five levels after the empty update, which was sent without an error but changed
    // nothing.
    EXPECT_EQ(device("auth_mob", "udid-1", progressWith(0, 0))["gc_sync"]["server_prog"]["l"].size(), 5u);
    // A device as far as the server keeps its own.
    EXPECT_EQ(device("auth_mob", "udid-1", progressWith(5, 10))["gc_sync"], json({{"use_local", 1}}));
}

TEST_P(MobServerTest, AKnownDeviceKeepsItsProgressBeforeItsFirstWin) {
    EXPECT_EQ(device("auth_mob", "udid-2", progressWith(0, 300)), json({{"gc_sync", json::object()}}));
    // This makes the device known without a single win. The same empty progress got an empty
    // gc_sync before it and gets set_user after it.
    device("sendNEwUser", "udid-2", progressWith(0, 300));
    // Lives lost and coins spent, still no win: the next start keeps them.
    json spent = progressWith(0, 120);
    // Two of eight lives and 120 coins: the only signs that this device has been played on.
    spent["lf"] = 2;
    EXPECT_EQ(device("auth_mob", "udid-2", spent)["gc_sync"], json({{"set_user", 1}}));
    // And a reinstall of that device (nothing on it) is not mistaken for progress to restore.
    EXPECT_EQ(device("auth_mob", "udid-2", progressWith(0, 300))["gc_sync"], json({{"set_user", 1}}));
}

// A new device id may fetch the progress filed under an achievements id only if it signs with the
// key that record is bound to. phone-a binds G:123 to the fixture's key; phone-old is stored with
// no key at all.
TEST_P(MobServerTest, AchievementsIdGivesAnotherDevicesProgressOnlyToTheMachineItWasBoundTo) {
    device("auth_mob", "phone-a", progressWith(4, 100), "G:123");
    // Written past the server, since a signed request would have bound the record to a key.
    storage->transaction([&](StorageTransaction& tx) {
        tx.saveMobProgress(MobProgress{"phone-old", "G:456", progressWith(3, 100), false, now});
    });
    // An empty `key` stands for the fixture's own device key, and 0 restored levels means that no
    // server_prog may be in the answer.
    struct Case {
        const char* what;
        std::string udid, gcid, key;
        size_t restoredLevels;
    };
    // The G:456 case signs with a good key and still gets nothing: with no key in the record,
    // nothing shows that the asking device is its owner.
    const std::vector<Case> cases = {
        {"the same machine under a new device id", "phone-b", "G:123", "", 4},
        {"another machine naming the id", "phone-c", "G:123", "a-stranger's-key", 0},
        {"an id nobody holds", "phone-d", "G:999", "", 0},
        {"a record from before keys, by its id", "phone-e", "G:456", "", 0},
    };
    for (const auto& c : cases) {
        json sync =
            sendMob("auth_mob", {{"loc_data", progressWith(0, 0).dump()}, {"gcid", c.gcid}, {"udid", c.udid}},
                    c.key)
                .reply["gc_sync"];
        // A missing server_prog is counted as 0 levels, so one comparison serves both granted and
        // refused cases.
        EXPECT_EQ(sync.contains("server_prog") ? sync["server_prog"]["l"].size() : 0u, c.restoredLevels)
            << c.what;
    }
    EXPECT_TRUE(logged("mob: progress of an achievements id not given to another device's key"));
    // The owner's record is untouched by the refused ones.
    EXPECT_EQ(
        device("auth_mob", "phone-a", progressWith(0, 0), "G:123")["gc_sync"]["server_prog"]["l"].size(), 4u);
}

TEST_P(MobServerTest, ClearAndMigrationChangeTheStoredRecord) {
    device("auth_mob", "udid-2", progressWith(2, 100));
    EXPECT_EQ(sendMob("migrationToSoc", {{"gcid", nullptr}, {"udid", "udid-2"}}).reply, json::object());
    // Migration keeps the record and only marks it; the mark comes back with the next auth_mob.
    EXPECT_EQ(device("auth_mob", "udid-2", progressWith(0, 0))["gc_sync"]["soc_migration"], 1);
    EXPECT_EQ(sendMob("clear_gc_data", {{"gcid", nullptr}, {"udid", "udid-2"}}).reply, json::object());
    // After the clear the answer is the same as for a device never seen, so the record and its
    // migration mark are both gone.
    EXPECT_EQ(device("auth_mob", "udid-2", progressWith(0, 0)), json({{"gc_sync", json::object()}}));
    EXPECT_EQ(sendMob("sendNEwUser", {{"loc_data", progressWith(0, 300).dump()}, {"udid", "udid-2"}}).reply,
              json::object());
}

TEST_P(MobServerTest, IllFormedIdsAndFloodsAreRefused) {
    // An empty id, a path, a space and a quote: an id must be well formed before anything is
    // looked up under it.
    for (const char* udid : {"", "../../etc", "a b", "x\"y"}) {
        Sent sent = sendMob("auth_mob", {{"loc_data", "{}"}, {"udid", udid}});
        EXPECT_EQ(sent.status, 400) << udid;
    }
    // A body that does not decode to a record is refused with the same status as a bad id.
    EXPECT_EQ(postData("/nestora_mob_server/index.php", "@@@").status, 400);
    EXPECT_TRUE(logged("mob: refused a request from 127.0.0.1"));
    int accepted = 0;
    // `now` stands still, so all 25 requests fall within one minute. With the limit at 20, the
    // last five are refused.
    for (int i = 0; i < 25; ++i)
        accepted += sendMob("update_data_user", {{"loc_data", "{}"}, {"udid", "busy"}}).status == 200;
    EXPECT_EQ(accepted, 20);
    EXPECT_EQ(sendMob("update_data_user", {{"loc_data", "{}"}, {"udid", "calm"}}).status, 200)
        << "limits are per id";
    // One achievements id on many devices is limited as well.
    int sameAccount = 0;
    // The device ids all differ and stay far below their own limit, so only the shared
    // achievements id can stop the last five.
    for (int i = 0; i < 25; ++i)
        sameAccount += sendMob("update_data_user",
                               {{"loc_data", "{}"}, {"udid", "dev-" + std::to_string(i)}, {"gcid", "G:1"}})
                           .status == 200;
    EXPECT_EQ(sameAccount, 20);
    // A minute later the id that was cut off is served again.
    now += 60;
    EXPECT_EQ(sendMob("update_data_user", {{"loc_data", "{}"}, {"udid", "busy"}}).status, 200);
}

// Player 101 names 102 and 103 as friends, but only 102 and 104 have logged in. That leaves 102 as
// the one receiver who is both registered and a friend.
TEST_P(MobServerTest, NotificationsReachOnlyRegisteredFriendsWithinLimits) {
    send("101", "auth", {{"friends_list", "102,103"}});
    send("102", "auth", {});
    send("104", "auth", {});
    // Builds and signs the request by hand, because a notification needs the sending player's
    // secret and the test must also be able to sign with a wrong key or an empty one.
    auto notifyAs = [&](const std::string& sender, const std::string& key, const std::string& to,
                        const std::string& text) {
        json fields = {{"message", WireCodec::encodeMessage(text)},
                       {"user_id", sender},
                       {"to_user_id", to},
                       {"soc", "vkm"},
                       {"pl", "ios"},
                       {"isint", 0},
                       {"act", "send_notification"}};
        // Computed while `fields` has no sig yet, so the signature covers the other fields and not
        // itself.
        fields["sig"] = WireCodec::calcRequestSig(fields, key);
        return postData("/nestora_mob_server/index.php", WireCodec::encodeRecord(fields)).reply;
    };
    auto notify = [&](const std::string& to, const std::string& text) {
        return notifyAs("101", secretOf("101"), to, text);
    };
    json reply = notify("102,103,104", "Лови жизнь!");
    EXPECT_EQ(reply["sent"], 1) << "103 never played, 104 is no friend";
    EXPECT_FALSE(reply.contains("gc_sync"));
    // One character above the limit of 40. This refusal does not count towards the hourly three,
    // as the sends further down show.
    EXPECT_EQ(notify("102", std::string(41, 'x'))["error"], "message length");
    // A sender the server does not know is reported as such, whatever key signed the request.
    EXPECT_EQ(notifyAs("999", "any", "101", "hi")["error"], "sender not registered");
    // Another player naming 101 as the sender: with its own key, with the device key, unsigned.
    for (const std::string& key : {secretOf("102"), deviceKey, std::string()})
        EXPECT_EQ(notifyAs("101", key, "102", "from me")["error"], "bad_signature");
    EXPECT_TRUE(logged("mob: notification of vk:101 not signed with the sender's key"));
    notify("102", "a");
    // The third delivery of the hour, after the greeting and "a". The limit is 3, so "c" is the
    // first to be refused; had the forged requests counted, this one would already fail.
    EXPECT_EQ(notify("102", "b")["sent"], 1) << "forged ones used none of the sender's share";
    EXPECT_EQ(notify("102", "c")["error"], "too many notifications");
}

// The query of a push-token registration of player `uid`, signed with `key` (unsigned when empty).
std::string tokenQuery(const std::string& uid, const std::string& key,
                       const std::string& token = "abcdefghijk") {
    // All values are text, numbers too, because they are read back as strings for the query below.
    json fields = {{"isint", "0"},  {"token", token}, {"tz", "-180"},     {"soc", "vkm"}, {"uid", uid},
                   {"name", "Ann"}, {"sex", "1"},     {"bd", "1.1.2000"}, {"l", "1"},     {"pl", "web"}};
    // Signed over the plain values, before they are escaped for the address.
    if (!key.empty()) fields["sig"] = WireCodec::calcRequestSig(fields, key);
    httplib::Params params;
    for (const auto& [name, value] : fields.items()) params.emplace(name, value.get<std::string>());
    return "/nestora_mob_server/tokenSave.php?" + httplib::detail::params_to_query_str(params);
}

TEST_P(MobServerTest, PushTokensAreStoredOnlyWhenTheirPlayerSignedThem) {
    const std::string own = secretOf("101");
    struct Case {
        const char* what;
        std::string query;
        int status;
    };
    // The accepted request comes last on purpose: the count of stored tokens must still be 0 after
    // each of the refusals before it.
    const std::vector<Case> cases = {
        {"unsigned", tokenQuery("101", ""), 403},
        {"signed with another player's key", tokenQuery("101", secretOf("102")), 403},
        {"another player's uid, signed with the sender's own key", tokenQuery("102", own), 403},
        {"a player who never logged in", tokenQuery("555", own), 403},
        {"signed by the player it names", tokenQuery("101", own), 200},
    };
    for (const auto& c : cases) {
        auto res = client()->Get(c.query);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        // Adds up the tokens of both players, since a wrongly accepted one could be filed under
        // the player it names or under the one who signed.
        const std::size_t stored = storage->transact([](StorageTransaction& tx) {
            return tx.pushTokensOf("vkm", "101").size();
        }) + storage->transact([](StorageTransaction& tx) { return tx.pushTokensOf("vkm", "102").size(); });
        EXPECT_EQ(stored, c.status == 200 ? 1u : 0u) << c.what;
    }
    EXPECT_TRUE(
        logged("mob: push token refused from 127.0.0.1: not signed with the key of the player it names"));
    auto tokens = storage->transact([](StorageTransaction& tx) { return tx.pushTokensOf("vkm", "101"); });
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].token, "abcdefghijk");
    EXPECT_EQ(tokens[0].timeZone, "-180");
    EXPECT_EQ(tokens[0].platform, "web");
    // An empty token is answered before any signature is asked for: this query carries none.
    EXPECT_EQ(client()->Get("/nestora_mob_server/tokenSave.php?isint=0&token=&soc=vkm&uid=101")->body,
              "no token");
    // %0A is a line break inside the token. The answer is 400 and not 403, so the form of the
    // token is judged before its signature.
    EXPECT_EQ(client()->Get("/nestora_mob_server/tokenSave.php?token=a%0Ab&uid=1")->status, 400);
}

// Report names come from the client and become paths on disk, so only one exact form is taken:
// logs, a day, then an id with a time in brackets and .txt.
TEST_P(MobServerTest, BugReportsTakeOnlyTheClientsNamesAndNeverOverwrite) {
    const std::string name = "logs/2026-01-01/101(10-20-30).txt";
    auto first = upload(name, "first log\n");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    // The second upload gets a conflict, and the read below still finds the first text.
    auto again = upload(name, "second log\n");
    EXPECT_EQ(again->status, 409);
    auto read = client()->Get("/nestora_mob_server/bugreports/backend/logs/2026-01-01/101(10-20-30).txt");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200);
    EXPECT_EQ(read->body, "first log\n");

    // Steps out of the folder, a wrong top folder, a missing time, an extra folder, an absolute
    // path and an ending after .txt, all refused as malformed.
    for (const std::string bad :
         {"logs/../../nestora.db", "logs/2026-01-01/../x(10-20-30).txt", "other/2026-01-01/1(10-20-30).txt",
          "logs/2026-01-01/1.txt", "logs/2026-01-01/a/b(10-20-30).txt", "/etc/passwd",
          "logs/2026-01-01/null(10-20-30).txt.sh"}) {
        auto res = upload(bad, "x");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << bad;
    }
    // One byte above the limit. The name is well formed, so the size alone causes the 413.
    EXPECT_EQ(upload("logs/2026-01-01/null(10-20-31).txt", std::string(settings.maxBugReportBytes + 1, 'x'))
                  ->status,
              413);
    // An empty report is accepted, and so is "null" where the player's id would stand.
    EXPECT_EQ(upload("logs/2026-01-01/null(10-20-32).txt", "")->status, 200);
    EXPECT_EQ(client()->Get("/nestora_mob_server/bugreports/backend/logs/")->status, 404) << "no listing";
    EXPECT_EQ(client()->Get("/nestora_mob_server/bugreports/backend/logs/2026-01-01/")->status, 404);
    EXPECT_FALSE(std::filesystem::exists(tmp / "data" / "x(10-20-30).txt"));
}

}  // namespace
}  // namespace nestora::server::test

namespace nestora::server::test {
namespace {

// Two quotas work side by side: what one address may send in an hour, and what all reports may
// take on disk. The first refuses the new report, the second deletes the oldest to make room.
TEST_P(MobServerTest, BugReportsStayWithinAnAddressesQuotaAndTheDiskQuotaOldestFirst) {
    // The running front still has the limits from SetUp(), so it is stopped and start() brings the
    // servers up with the smaller ones.
    front->stop();
    settings.maxBugReportBytes = 100;
    settings.bugReportBytesPerHourByAddress = 250;
    settings.bugReportsTotalBytes = 200;
    start();
    // Adding 10 keeps the seconds at two digits: report 1 becomes 10-20-11.
    auto name = [](int n) { return "logs/2026-01-01/101(10-20-" + std::to_string(10 + n) + ").txt"; };
    auto read = [&](int n) {
        return client()->Get("/nestora_mob_server/bugreports/backend/" + name(n))->status;
    };
    EXPECT_EQ(upload(name(1), std::string(100, 'a'))->status, 200);
    // A second between uploads gives the reports different ages, so it is clear which one is the
    // oldest.
    now += 1;
    EXPECT_EQ(upload(name(2), std::string(100, 'b'))->status, 200);
    now += 1;
    // The disk holds 200 of 200 bytes, and 40 more would make 240. Deleting the first report frees
    // 100 and leaves 140.
    EXPECT_EQ(upload(name(3), std::string(40, 'c'))->status, 200) << "the oldest makes room";
    EXPECT_EQ(read(1), 404);
    EXPECT_FALSE(std::filesystem::exists(tmp / "data" / "bugreports" / name(1)));
    EXPECT_EQ(read(2), 200);
    EXPECT_EQ(read(3), 200);
    EXPECT_TRUE(logged("bug report deleted to stay within the quota: " + name(1)));
    // 240 + 20 = 260 is over the address's 250, although the disk has room. Deleting report 1 gave
    // the address nothing back.
    EXPECT_EQ(upload(name(4), std::string(20, 'd'))->status, 429) << "240 of the address's 250 used";
    EXPECT_EQ(read(4), 404);
    now += 3600;
    // The address starts again from zero, and 140 + 20 = 160 bytes fit on the disk without another
    // deletion.
    EXPECT_EQ(upload(name(4), std::string(20, 'd'))->status, 200) << "a new hour";
}

// The first signed request that brings progress binds udid-7 to its key. After that no action on
// the record, whether it reads, writes, clears or migrates, is open to another key.
TEST_P(MobServerTest, ADeviceRecordAnswersOnlyToTheKeyItWasBoundTo) {
    const json fields = {{"loc_data", progressWith(5, 700).dump()}, {"gcid", nullptr}, {"udid", "udid-7"}};
    EXPECT_EQ(sendMob("auth_mob", fields).reply["gc_sync"], json({{"set_user", 1}}));
    struct Case {
        const char* what;
        std::string act;
        json fields;
    };
    const json bare = {{"gcid", nullptr}, {"udid", "udid-7"}};
    const std::vector<Case> cases = {
        {"a read",
         "auth_mob",
         {{"loc_data", progressWith(0, 0).dump()}, {"gcid", nullptr}, {"udid", "udid-7"}}},
        {"an overwrite", "update_data_user", fields},
        {"a clear", "clear_gc_data", bare},
        {"a migration", "migrationToSoc", bare},
    };
    for (const auto& c : cases) {
        Sent sent = sendMob(c.act, c.fields, "a-stranger's-key");
        EXPECT_EQ(sent.status, 403) << c.what;
        // The refusal must not carry the progress along in its answer.
        EXPECT_FALSE(sent.reply.contains("gc_sync")) << c.what;
    }
    // Unsigned, the way requests came before they were signed.
    json unsigned_ = bare;
    // These fields are filled in by hand because the request goes out through postData() without a
    // signature.
    unsigned_["pl"] = "ios";
    unsigned_["isint"] = 0;
    unsigned_["act"] = "clear_gc_data";
    EXPECT_EQ(postData("/nestora_mob_server/index.php", WireCodec::encodeRecord(unsigned_)).status, 403);
    EXPECT_TRUE(logged("not signed with the device's key"));

    // The owner's reinstall on the same machine (same key) still gets its progress back.
    json restored = device("auth_mob", "udid-7", progressWith(0, 300))["gc_sync"];
    ASSERT_TRUE(restored.contains("server_prog"));
    // All five levels are still there, so the stranger's clear and the unsigned one both left the
    // record alone.
    EXPECT_EQ(restored["server_prog"]["l"].size(), 5u);
}

// A record stored without a key has no owner to compare with, so the first auth_mob for it is
// trusted: it gets the four levels back and binds the record to its key. A later key is then
// refused.
TEST_P(MobServerTest, ARecordFromBeforeSignedRequestsIsBoundByItsFirstSignedRequest) {
    // The key is left out of the record, which is the state this test is about.
    storage->transaction([&](StorageTransaction& tx) {
        tx.saveMobProgress(MobProgress{"udid-old", std::nullopt, progressWith(4, 100), false, now});
    });
    EXPECT_EQ(device("auth_mob", "udid-old", progressWith(0, 0))["gc_sync"]["server_prog"]["l"].size(), 4u);
    EXPECT_EQ(sendMob("auth_mob", {{"udid", "udid-old"}}, "later-key").status, 403) << "bound now";
}

TEST_P(MobServerTest, RequestsWithoutProgressNeverTakeADeviceIdTheServerHasNoRecordOf) {
    // A stranger names device ids it has never been, with its own key.
    const std::string stranger = "a-stranger's-key";
    // None of these requests brings any won level. They are answered with 200, but must not leave
    // a record bound to the stranger's key; if one did, the owner's requests below would be
    // refused.
    for (const char* act : {"clear_gc_data", "migrationToSoc", "update_data_user", "sendNEwUser"})
        EXPECT_EQ(
            sendMob(act, {{"gcid", nullptr}, {"udid", "victim-phone"}, {"loc_data", "{}"}}, stranger).status,
            200)
            << act;
    EXPECT_TRUE(logged("mob: clear_gc_data of a device the server keeps no record of: nothing cleared"));
    // The device's owner comes later with its own key and keeps its progress.
    device("update_data_user", "victim-phone", progressWith(3, 100));
    // Three levels come back under the owner's key, so the device id was still free when the owner
    // arrived.
    EXPECT_EQ(device("auth_mob", "victim-phone", progressWith(0, 0))["gc_sync"]["server_prog"]["l"].size(),
              3u);

    // A record from before requests were signed is not cleared by whoever names it first.
    storage->transaction([&](StorageTransaction& tx) {
        tx.saveMobProgress(MobProgress{"old-phone", std::nullopt, progressWith(4, 100), false, now});
    });
    // Answered like a clear that worked, while the record stays: only a key already bound to it
    // may clear it.
    EXPECT_EQ(sendMob("clear_gc_data", {{"gcid", nullptr}, {"udid", "old-phone"}}, stranger).status, 200);
    // Read from the store directly, because a signed auth_mob would itself bind the record and
    // hide whether the clear had done so.
    const auto kept =
        storage->transact([](StorageTransaction& tx) { return tx.findMobProgressByDevice("old-phone"); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->progress["l"].size(), 4u);
    EXPECT_FALSE(kept->deviceKeyHash) << "a clear binds nothing";
}

// Progress is measured by different won levels and not by the length of the list, so repeating an
// entry cannot make a device look further along than the server.
TEST_P(MobServerTest, CopiesOfOneLevelCountOnce) {
    device("update_data_user", "udid-8", progressWith(5, 700));
    json copies = progressWith(1, 900);
    // One entry and five copies make six, which would beat the server's five if entries were
    // simply counted.
    for (int i = 0; i < 5; ++i) copies["l"].push_back(copies["l"][0]);
    json reply = device("auth_mob", "udid-8", copies)["gc_sync"];
    ASSERT_TRUE(reply.contains("server_prog")) << "six copies of level 1 are one won level, fewer than five";
    // 700 coins mark the server's own record; the padded list carries 900.
    EXPECT_EQ(reply["server_prog"]["c"], 700);
    device("update_data_user", "udid-8", copies);
    // The same rule holds for update_data_user: the padded list was not stored over the five real
    // levels.
    EXPECT_EQ(device("auth_mob", "udid-8", progressWith(0, 0))["gc_sync"]["server_prog"]["c"], 700)
        << "the copies did not overwrite the five";
}

// One instantiation covers the whole suite, including the tests in the second namespace block, and
// runs it once for each store.
INSTANTIATE_TEST_SUITE_P(Stores, MobServerTest, eachStore(), storeName);

}  // namespace
}  // namespace nestora::server::test
