/*
 * Drives ConnectMobServer with no real device or server behind it: hooks stand in for the profile,
 * and the HTTP client holds requests until a test answers them. A test sets up the device, calls
 * auth or another command, answers the held request and then checks the recorders for what the
 * client did. The central question is whose progress survives a reply's gc_sync record: the
 * server's, the device's, or whichever the player picks in a dialog. The last test feeds random
 * sync records through the same path to show that none throws or answers twice.
 */
#include "game/net/mobserver/ConnectMobServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "game/events/EngineEvents.h"
#include "game/managers/APN.h"
#include "protocol/WireCodec.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/Random.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A device whose profile the hooks stand in for, recording what the client does to it.
class ConnectMobServerTest : public NetFixture {
protected:
    // The hooks capture the fixture and read its members when they run, so a test can change
    // localLevels, internet or gcId after SetUp and the next command sees the new value.
    void SetUp() override {
        NetFixture::SetUp();
        Config::setIsOnline(false);
        // Bound by reference, since the assignments must reach the hooks that ConnectMobServer
        // itself uses; a copy would leave those untouched.
        auto& h = ConnectMobServer::hooks();
        h.collectUserData = [this] { return nlohmann::json{{"l", localLevels}, {"c", 120}}; };
        h.hasLocalLevels = [this] { return !localLevels.empty(); };
        h.applyServerProgress = [this](const nlohmann::json& p) { applied = p; };
        h.startAfresh = [this] { ++afresh; };
        h.setFirstConnect = [this] { ++firstConnect; };
        // Keeps the confirmation instead of running it, so a test can look at the state between
        // the dialog opening and the player's choice.
        h.openChoiceDialog = [this](const nlohmann::json& p, std::function<void()> chosen) {
            dialogProgress = p;
            confirmChoice = std::move(chosen);
        };
        h.isInternet = [this] { return internet; };
        h.gcID = [this] { return gcId; };
        h.sendPushToken = [this](const std::string& token) { pushTokens.push_back(token); };
        // The subscription is kept in a member so that the listener outlives SetUp and counts
        // saves during the test body.
        saves = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::SAVE_PROGRESS, [this](const GameEvent&) { ++saved; });
    }

    // Answers are appended rather than stored in a single flag, which lets a test tell no answer,
    // one answer and a repeated answer apart.
    std::function<void(bool)> recordAnswer() {
        return [this](bool value) { answers.push_back(value); };
    }
    /// The mob-server commands sent so far (the decoded form field).
    std::vector<nlohmann::json> mobCommands() const {
        std::vector<nlohmann::json> out;
        for (const auto& sent : http->sent()) {
            if (sent.request.url == mobUrl()) out.push_back(commandOf(sent.request));
        }
        return out;
    }
    // Replies to the newest held request, then lets 50 ms of game time pass so the reply is
    // delivered before the caller checks anything. The ASSERT leaves only this helper: a test that
    // had no request waiting is marked failed but carries on.
    void answerLast(const vexel::HttpResponse& response) {
        ASSERT_FALSE(http->held().empty());
        http->reply(http->held().back().id, response);
        advance(50);
    }

    // Starts as an empty array, not a null value, so a device without levels still sends a list
    // under "l".
    nlohmann::json localLevels = nlohmann::json::array();
    bool internet = true;
    std::string gcId;
    // Optional, because a hook that never ran must differ from one that was handed a JSON null.
    std::optional<nlohmann::json> applied;
    std::optional<nlohmann::json> dialogProgress;
    // Empty until the dialog hook has run; calling it before then would throw
    // std::bad_function_call.
    std::function<void()> confirmChoice;
    int afresh = 0;
    int firstConnect = 0;
    int saved = 0;
    std::vector<std::string> pushTokens;
    std::vector<bool> answers;
    vexel::Subscription saves;
};

const nlohmann::json kServerLevels =
    nlohmann::json::array({{{"loc", 1}, {"level", 1}}, {{"loc", 1}, {"level", 2}}});

// The request is already there when auth returns, with no game time in between, and nothing is
// added to the BadRequest list.
TEST_F(ConnectMobServerTest, AuthSendsTheDevicesProgressUnsignedAndOutsideTheQueue) {
    Config::isWeb = true;
    gcId = "G:42";
    localLevels = nlohmann::json::array({{{"loc", 1}, {"level", 1}}});
    ConnectMobServer::auth(recordAnswer());
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(http->sent()[0].request.url, mobUrl());
    EXPECT_TRUE(BadRequest::bedRequst().empty());
    const auto command = commandOf(http->sent()[0].request);
    EXPECT_EQ(command["act"], "auth_mob");
    EXPECT_EQ(command["pl"], "ios");  // the desktop build stands in for an iOS device
    EXPECT_EQ(command["isint"], 0);
    EXPECT_EQ(command["gcid"], "G:42");
    EXPECT_EQ(command["udid"], DeviceInfo::instance().udid);
    // loc_data travels as JSON text inside the command, so it is parsed first and compared by
    // value.
    EXPECT_EQ(nlohmann::json::parse(command["loc_data"].get<std::string>()),
              (nlohmann::json{{"l", localLevels}, {"c", 120}}));
    for (const char* envelope : {"sig", "time", "user_id", "rid"})
        EXPECT_FALSE(command.contains(envelope)) << envelope;
    EXPECT_THAT(pushTokens, ElementsAre(APN::WEB_PUSH_TOKEN));
    EXPECT_EQ(APN::WEB_PUSH_TOKEN.size(), 11u);
}

// gcId keeps its empty default here, and the command must carry null for it, not an empty string.
TEST_F(ConnectMobServerTest, WithoutAGameServicePlayerTheIdIsNull) {
    Config::PLATFORM = "android";
    ConnectMobServer::auth(recordAnswer());
    const auto command = commandOf(http->sent().at(0).request);
    EXPECT_TRUE(command["gcid"].is_null());
    EXPECT_EQ(command["pl"], "android");
}

TEST_F(ConnectMobServerTest, TheReplysSyncRecordDecidesWhoseProgressCounts) {
    // An empty answers list means the callback has not run, as when the dialog is still waiting
    // for the player.
    struct Case {
        std::string name;
        bool deviceHasLevels;
        nlohmann::json sync;
        std::vector<bool> answers;
        bool applied;
        bool dialog;
        bool afresh;
        int firstConnect;
    };
    // Server levels are applied when the device has none and lead to the dialog when it has some.
    // Without usable server levels the answer is false, and the device starts afresh only if it
    // has no levels and neither use_local nor set_user is given. soc_migration marks the first
    // connect independently of that choice, and counts both as the number 1 and as the string "1".
    const Case cases[] = {
        {"server progress, none on the device",
         false,
         {{"server_prog", {{"l", kServerLevels}, {"c", 900}}}},
         {true},
         true,
         false,
         false,
         0},
        {"both have progress", true, {{"server_prog", {{"l", kServerLevels}}}}, {}, false, true, false, 0},
        {"first social login marked even with the dialog",
         true,
         {{"server_prog", {{"l", kServerLevels}}}, {"soc_migration", 1}},
         {},
         false,
         true,
         false,
         1},
        {"first social login, server progress taken",
         false,
         {{"server_prog", {{"l", kServerLevels}}}, {"soc_migration", "1"}},
         {true},
         true,
         false,
         false,
         1},
        {"use_local",
         true,
         {{"server_prog", {{"l", nlohmann::json::array()}}}, {"use_local", 1}},
         {false},
         false,
         false,
         false,
         0},
        {"set_user", false, {{"set_user", true}}, {false}, false, false, false, 0},
        {"nothing anywhere: the device starts afresh",
         false,
         {{"server_prog", {{"l", nlohmann::json::array()}}}},
         {false},
         false,
         false,
         true,
         0},
        {"a level list that is no list",
         false,
         {{"server_prog", {{"l", "many"}}}, {"use_local", 1}},
         {false},
         false,
         false,
         false,
         0},
    };
    // All cases share one fixture, so each recorder is cleared per pass. firstLoad is set back to
    // true so that finding it false later proves that this very reply cleared it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        applied.reset();
        dialogProgress.reset();
        afresh = firstConnect = saved = 0;
        answers.clear();
        Config::firstLoad = true;
        localLevels =
            c.deviceHasLevels ? nlohmann::json::array({{{"loc", 3}, {"level", 9}}}) : nlohmann::json::array();
        // sent() keeps growing over the cases, so the requests of this pass are counted from here.
        const auto before = http->sent().size();
        ConnectMobServer::auth(recordAnswer());
        answerLast(okReply({{"gc_sync", c.sync}, {"other", 1}}));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(applied.has_value(), c.applied);
        if (c.applied) {
            // The whole server_prog record is handed over, not just its levels: in the first case
            // the "c" of 900 goes with them.
            EXPECT_EQ(*applied, c.sync["server_prog"]);
            EXPECT_FALSE(Config::firstLoad);
            EXPECT_EQ(saved, 1);
        }
        EXPECT_EQ(dialogProgress.has_value(), c.dialog);
        EXPECT_EQ(afresh, c.afresh ? 1 : 0);
        EXPECT_EQ(firstConnect, c.firstConnect);
        // Starting afresh registers the device with its new progress, and nothing answers that.
        const auto sent = http->sent().size() - before;
        EXPECT_EQ(sent, c.afresh ? 2u : 1u);
        if (c.afresh) {
            EXPECT_EQ(commandOf(http->sent().back().request)["act"], "sendNEwUser");
            // In answer to auth, these server levels would be applied, as the device has none. In
            // answer to the registration they must change nothing.
            answerLast(okReply({{"gc_sync", {{"server_prog", {{"l", kServerLevels}}}}}}));
            EXPECT_EQ(answers, c.answers);
            EXPECT_FALSE(applied.has_value());
        }
    }
}

// Opening the dialog settles nothing by itself: the callback stays silent until the confirmation
// runs, and then gets true.
TEST_F(ConnectMobServerTest, TheChoiceDialogAnswersOnlyWhenThePlayerConfirms) {
    localLevels = nlohmann::json::array({{{"loc", 2}, {"level", 4}}});
    ConnectMobServer::auth(recordAnswer());
    answerLast(okReply({{"gc_sync", {{"server_prog", {{"l", kServerLevels}}}, {"migration", 0}}}}));
    // An ASSERT, because the following lines dereference the optional and call confirmChoice,
    // which is only set along with it.
    ASSERT_TRUE(dialogProgress.has_value());
    EXPECT_EQ((*dialogProgress)["l"], kServerLevels);
    EXPECT_TRUE(answers.empty());
    confirmChoice();
    EXPECT_THAT(answers, ElementsAre(true));
}

// Both sides have levels, which would normally open the dialog. With no hook to open it, auth must
// still answer, and false leaves the local levels in place.
TEST_F(ConnectMobServerTest, WithoutAChoiceToOfferTheDeviceKeepsItsProgress) {
    ConnectMobServer::hooks().openChoiceDialog = nullptr;
    localLevels = nlohmann::json::array({{{"loc", 2}, {"level", 4}}});
    ConnectMobServer::auth(recordAnswer());
    answerLast(okReply({{"gc_sync", {{"server_prog", {{"l", kServerLevels}}}}}}));
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_FALSE(applied.has_value());
}

// The device has no levels here, so afresh staying 0 shows that a bad reply is not mistaken for a
// server without progress. A gc_sync of null answers false, while a reply lacking the key
// altogether answers nothing.
TEST_F(ConnectMobServerTest, FailedOrUnreadableRepliesKeepTheDevicesProgress) {
    struct Case {
        std::string name;
        vexel::HttpResponse reply;
        std::vector<bool> answers;
    };
    const Case cases[] = {
        {"empty reply", status(200, ""), {false}},
        {"not JSON", status(200, Base64::Encode("<html>")), {false}},
        {"sync record of the wrong kind", okReply({{"gc_sync", "reset"}}), {false}},
        {"sync record null", okReply({{"gc_sync", nullptr}}), {false}},
        {"no sync record at all", okReply({{"ok", 1}}), {}},
        {"refused with a body", status(500, Base64::Encode("no")), {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        afresh = 0;
        ConnectMobServer::auth(recordAnswer());
        answerLast(c.reply);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(afresh, 0);
        EXPECT_FALSE(applied.has_value());
    }
}

TEST_F(ConnectMobServerTest, ATimeOutAnswersFalse) {
    ConnectMobServer::auth(recordAnswer());
    // 15.1 s of game time without a reply is enough for the request to time out.
    advance(15100);
    EXPECT_THAT(answers, ElementsAre(false));
}

// Each case turns on one obstacle and leaves the other two off, so each is shown to be sufficient
// alone. The false comes back within the auth call, without any game time passing.
TEST_F(ConnectMobServerTest, NothingIsSentInALevelWithANetworkOrWithoutInternet) {
    struct Case {
        std::string name;
        bool ingame;
        std::string network;
        bool internet;
    };
    for (const Case& c : {Case{"in a level", true, "", true}, Case{"network active", false, "vkm", true},
                          Case{"device offline", false, "", false}}) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Config::isIngame = c.ingame;
        KroSocApi::network = c.network;
        internet = c.internet;
        ConnectMobServer::auth(recordAnswer());
        EXPECT_THAT(answers, ElementsAre(false));
        EXPECT_TRUE(http->sent().empty());
    }
}

// An accepted auth stores its callback, and replies to later commands are reported to it as well.
// A refused auth answers its own callback but must not replace the stored one.
TEST_F(ConnectMobServerTest, LaterRepliesReachTheCallbackOfTheLatestAcceptedAuth) {
    std::vector<std::string> calls;
    ConnectMobServer::auth([&](bool v) { calls.push_back(std::string("first:") + (v ? "true" : "false")); });
    const auto firstId = http->held().back().id;
    // Refused in a level: answered at once, and the stored callback stays the first one.
    Config::isIngame = true;
    ConnectMobServer::auth([&](bool v) { calls.push_back(std::string("ingame:") + (v ? "true" : "false")); });
    Config::isIngame = false;
    http->reply(firstId, okReply({{"gc_sync", {{"use_local", 1}}}}));
    advance(50);
    ConnectMobServer::updateDataUser();
    answerLast(okReply({{"gc_sync", {{"set_user", 1}}}}));
    ConnectMobServer::clearData();
    answerLast(status(200, ""));
    // "ingame" comes first because its refusal is immediate, while the first auth is still
    // waiting. The three "first" entries follow from the use_local reply, the set_user reply to
    // updateDataUser and the empty reply to clearData.
    EXPECT_THAT(calls, ElementsAre("ingame:false", "first:false", "first:false", "first:false"));
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("not auth because you in ingame"));
}

// A use_local reply normally answers false, but with no auth made there is no callback stored, and
// the reply must pass without calling one.
TEST_F(ConnectMobServerTest, RepliesBeforeAnyAuthCallNothing) {
    ConnectMobServer::clearData();
    answerLast(okReply({{"gc_sync", {{"use_local", 1}}}}));
    EXPECT_TRUE(answers.empty());
    const auto command = mobCommands().at(0);
    EXPECT_EQ(command["act"], "clear_gc_data");
    EXPECT_FALSE(command.contains("loc_data"));
}

// SetUp has switched Config offline, yet the last update is sent: what counts here is the
// isInternet hook, together with an empty network.
TEST_F(ConnectMobServerTest, UpdatesGoOnlyWithoutANetworkAndOnline) {
    KroSocApi::network = "okm";
    ConnectMobServer::updateDataUser();
    KroSocApi::network.clear();
    internet = false;
    ConnectMobServer::updateDataUser();
    EXPECT_TRUE(http->sent().empty());
    internet = true;
    ConnectMobServer::updateDataUser();
    EXPECT_EQ(mobCommands().at(0)["act"], "update_data_user");
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[UPDATE GC DATA!!!!!!!!!!!!!!!]"));
}

// The first two calls send nothing: one comes before a network is set, the other has network and
// user id but no auth_key. Only the third, with all of them, goes out.
TEST_F(ConnectMobServerTest, NotificationsCarryTheTextUrlEncodedSignedWithTheLoginKeyAndOnlyAfterALogin) {
    ConnectMobServer::sendNotification("1,2", "hi");
    KroSocApi::network = "vkm";
    KroSocApi::network_user_id = "900";
    ConnectMobServer::sendNotification("1,2", "no login key yet");
    EXPECT_TRUE(http->sent().empty());
    KroSocApi::auth_key = "login-key-of-900";
    ConnectMobServer::sendNotification("11,12", "Привет, друг!");
    auto command = mobCommands().at(0);
    EXPECT_FALSE(command.contains("device_key")) << "it speaks for the player, not the device";
    const std::string sig = command["sig"];
    // The signature covers the other fields, so it is taken out before the expected value is
    // calculated from the rest.
    command.erase("sig");
    EXPECT_EQ(sig, WireCodec::calcRequestSig(command, "login-key-of-900"));
    EXPECT_EQ(command["act"], "send_notification");
    // Percent-encoded UTF-8 bytes: the first letter is D0 9F and becomes %D0%9F, and the space
    // becomes %20, not a plus sign.
    EXPECT_EQ(command["message"], "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C%20%D0%B4%D1%80%D1%83%D0%B3%21");
    EXPECT_EQ(command["to_user_id"], "11,12");
    EXPECT_EQ(command["user_id"], "900");
    EXPECT_EQ(command["soc"], "vkm");
}

// Passing false as the second argument asks for the overlay, which is added to the stage, so the
// stage has to exist before auth is called. After the failed reply it must be gone from both
// PreLoaderConnect and the stage.
TEST_F(ConnectMobServerTest, ANotQuietAuthShowsTheOverlayAndAFailedSendOnMobileRemovesIt) {
    Config::vexelStage = std::make_shared<vexel::Stage>(400, 600);
    Config::isMobile = true;
    ConnectMobServer::auth(recordAnswer(), false);
    ASSERT_TRUE(PreLoaderConnect::overlay());
    EXPECT_EQ(PreLoaderConnect::overlay()->parent(), Config::vexelStage.get());
    answerLast(status(500, Base64::Encode("down")));
    EXPECT_FALSE(PreLoaderConnect::overlay());
    EXPECT_EQ(Config::vexelStage->numChildren(), 0);
    EXPECT_THAT(answers, ElementsAre(false));
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

/// A random JSON value, biased towards the keys and shapes a sync record uses.
nlohmann::json randomValue(vexel::Random& rng, int depth) {
    // The two rng.below(12) calls rely on this array having twelve entries; change them together
    // with the list.
    static const char* keys[] = {
        "server_prog",   "l",         "b",   "a",    "lf", "c", "use_local", "set_user",
        "soc_migration", "migration", "loc", "level"};
    // At depth 0 only cases 0 to 4 can be drawn, all plain values, which ends the recursion. Above
    // that, 5 gives a list and 6 a record.
    switch (depth <= 0 ? rng.below(5) : rng.below(7)) {
        case 0:
            return nullptr;
        case 1:
            return rng.range(-3, 3);
        case 2:
            return rng.unit() < 0.5;
        case 3:
            return std::string(keys[rng.below(12)]);
        case 4:
            return rng.unit() * 1e12;
        case 5: {
            nlohmann::json list = nlohmann::json::array();
            for (uint32_t i = rng.below(4); i > 0; --i) list.push_back(randomValue(rng, depth - 1));
            return list;
        }
        default: {
            nlohmann::json record = nlohmann::json::object();
            // Draws up to four entries, but a key drawn twice overwrites the earlier value, so the
            // record can end up smaller.
            for (uint32_t i = rng.below(5); i > 0; --i)
                record[keys[rng.below(12)]] = randomValue(rng, depth - 1);
            return record;
        }
    }
}

// Shapes the client does not expect, such as a number for server_prog or a list for use_local,
// must neither throw out of the reply handling nor trigger two outcomes.
TEST_F(ConnectMobServerTest, ArbitrarySyncRecordsNeverEscapeAndAnswerAtMostOnce) {
    std::vector<std::string> escaped;
    http->setErrorHandler([&](std::exception_ptr e) { escaped.push_back(vexel::describeException(e)); });
    // The fixed seed yields the same 300 records on each run, so a reported round number can be
    // reproduced.
    vexel::Random rng(2024);
    for (int round = 0; round < 300; ++round) {
        answers.clear();
        dialogProgress.reset();
        localLevels = rng.unit() < 0.5 ? nlohmann::json::array() : nlohmann::json::array({{{"loc", 1}}});
        ConnectMobServer::auth(recordAnswer());
        answerLast(okReply({{"gc_sync", randomValue(rng, 3)}}));
        // An answer and an open dialog exclude each other, so they are counted together: one of
        // them at most, and none is accepted too.
        EXPECT_LE(answers.size() + (dialogProgress ? 1u : 0u), 1u) << "round " << round;
        // A device that starts afresh leaves a second request waiting; answering it here keeps it
        // from reaching into the next round.
        for (const auto& held : http->held()) http->reply(held.id, okReply({{"ok", 1}}));  // a "sendNEwUser"
        advance(50);
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(escaped.empty()) << escaped.front();
}

}  // namespace
}  // namespace nestora::test
