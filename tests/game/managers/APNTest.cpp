// Push registration: the done callback at most once (token, 3000 ms, no network, unsupported),
// the token upload's fields and signature, and "pushtoken" kept only on exactly "ok".

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/managers/APN.h"
#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/WireCodec.h"
#include "tests/support/TempDir.h"
#include "vexel/net/FakeHttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

/// A push service that hands out what the test tells it to.
struct ScriptedPush : IPushService {
    int32_t styles = 3;
    PushHandlers handlers;
    // One text entry per call, in call order and with its arguments, so a test can compare the
    // whole list and notice an extra or reordered call.
    std::vector<std::string> calls;
    int32_t supportedStyles() const override { return styles; }
    // The handlers are kept so that a test can play the platform: push->handlers.onToken("...")
    // delivers a token at a moment of its choosing. They are empty until APN hands them over.
    void setHandlers(PushHandlers h) override { handlers = std::move(h); }
    void registerWithSender(const std::string& sender) override { calls.push_back("register " + sender); }
    void subscribeStyles() override { calls.push_back("subscribe"); }
    void scheduleLocal(const std::string& text, int64_t at, const std::string& title) override {
        calls.push_back("local " + text + " " + std::to_string(at) + " " + title);
    }
};

// Time, network, stores and push service are all under the test's control here. The fake client is
// polled from the frame loop, so a test calls frames() to let an upload's reply reach APN.
class APNTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>(1'700'000'000'000LL);
        vexel::setClock(clock);
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        // The pump captures this and uses http, so its subscription must end before the fixture
        // does. TearDown resets it, and as the last member declared it would also be destroyed
        // first.
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        stores = std::make_unique<vexel::StoreDirectory>(dir.path());
        // A raw pointer is handed over while the fixture keeps ownership, so stores must outlive
        // every use. TearDown resets the globals while the member is still alive.
        SharedManager::useDirectory(stores.get());
        push = std::make_shared<ScriptedPush>();
        // service() gives access to the shared pointer itself. The fixture keeps a second owner in
        // push, so the recorded calls stay readable even after a test empties the service.
        APN::service() = push;
        Config::isWeb = true;  // reachable
        // The default device is an iOS one, for which subscribe() ends in subscribeStyles(). The
        // Android test replaces it before subscribing.
        vexel::Lifecycle::instance().setDevice({"iOS", "iPhone OS 17"});
    }
    void TearDown() override {
        pump.reset();
        vexel::resetEverything();
    }
    void frames(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }
    /// A network player whose login handed out its key: the uploads are signed.
    static void logIn() {
        KroSocApi::network = "vkm";
        KroSocApi::network_user_id = "555";
        KroSocApi::auth_key = "player-key";
    }
    // Returns a copy of the newest request's fields. back() needs a non-empty list, so call this
    // only after an upload has gone out.
    std::vector<vexel::HttpField> lastQuery() const { return http->sent().back().request.fields; }
    // The first field of that name wins. "<absent>" keeps a field that was not sent apart from one
    // sent empty, a difference that the token and sig checks depend on.
    static std::string field(const std::vector<vexel::HttpField>& q, const std::string& name) {
        for (const auto& [n, v] : q)
            if (n == name) return v;
        return "<absent>";
    }
    static std::string pushtoken() {
        auto v = SharedManager::getSettingOfflineData("pushtoken");
        return v ? v->get<std::string>() : "<none>";
    }

    test::TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores;
    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<vexel::FakeHttpClient> http;
    std::shared_ptr<ScriptedPush> push;
    vexel::Subscription pump;
};

TEST_F(APNTest, WithoutNetworkTheCallbackRunsBeforeSubscribeReturnsAndTheRegistrationStillGoes) {
    Config::isWeb = false;
    int done = 0;
    APN::subscribe([&] { ++done; });
    // No frame has run yet, so the callback can only have come from inside subscribe().
    EXPECT_EQ(done, 1);
    EXPECT_EQ(push->calls, std::vector<std::string>{"subscribe"});
    EXPECT_NE(Log::getInstanse().getLog().find("APN not started, NET = false"), std::string::npos);
    // 5000 ms goes beyond the 3000 ms wait, so a timer left running would show up as a second
    // call.
    frames(5000);
    EXPECT_EQ(done, 1);
}

TEST_F(APNTest, ATokenWithinTheWaitEndsItAtOnceAndTheTimerFindsNothing) {
    int done = 0;
    APN::subscribe([&] { ++done; });
    frames(1000);
    EXPECT_EQ(done, 0);
    // The token arrives 1000 ms into the wait, and the callback has to run within this call,
    // without another frame.
    push->handlers.onToken("tok-1");
    EXPECT_EQ(done, 1);
    // This brings the total to 6000 ms, twice the wait, so a timer that still fired would raise
    // done to 2.
    frames(5000);
    EXPECT_EQ(done, 1);
}

TEST_F(APNTest, WithoutATokenTheWaitEndsAfter3000Ms) {
    int done = 0;
    APN::subscribe([&] { ++done; });
    // The two steps bracket the limit: 2900 ms is still inside the wait, and 2900 + 200 = 3100 ms
    // is past it.
    frames(2900);
    EXPECT_EQ(done, 0);
    frames(200);
    EXPECT_EQ(done, 1);
}

TEST_F(APNTest, UnsupportedPlatformsCallBackAtOnce) {
    // An empty service pointer is how a platform without push looks to APN.
    APN::service().reset();
    int done = 0;
    APN::subscribe([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_NE(Log::getInstanse().getLog().find("APN unsupported"), std::string::npos);
}

TEST_F(APNTest, AndroidRegistersWithTheSenderId) {
    vexel::Lifecycle::instance().setDevice({"Android", "Linux 4"});
    APN::subscribe();
    // Comparing the whole list also shows that the iOS path, subscribeStyles(), is not taken as
    // well.
    EXPECT_EQ(push->calls, std::vector<std::string>{"register " + APN::SENDER_ID});
}

TEST_F(APNTest, TwoTokensMakeTwoUploadsAndTheLastAcceptedIsKept) {
    http->respondText(IpManager::urlTokenSave(), "ok");
    // The uploads need a player's key: a token without one is held back and no request would be
    // sent.
    logIn();
    APN::subscribe();
    push->handlers.onToken("tok-1");
    // Lets the first reply arrive before the second token, so the two uploads follow each other
    // and the second "ok" is the one that decides what is stored.
    frames(100);
    push->handlers.onToken("tok-2");
    frames(100);
    ASSERT_EQ(http->sent().size(), 2u);
    EXPECT_EQ(field(lastQuery(), "token"), "tok-2");
    EXPECT_EQ(pushtoken(), "tok-2");
    EXPECT_NE(Log::getInstanse().getLog().find("APN sent and saved"), std::string::npos);
}

TEST_F(APNTest, OnlyExactlyOkKeepsTheToken) {
    logIn();
    // The replies come close to "ok" in different ways: another case, a trailing newline, and a
    // plain refusal.
    for (const std::string reply : {"OK", "ok\n", "forbidden"}) {
        // Every round first stores "accepted" with an exact "ok". The refused upload is then
        // checked against a known value, not against whatever the round before left behind.
        http->respondText(IpManager::urlTokenSave(), "ok");
        APN::sendPushToken("accepted");
        frames(50);
        http->respondText(IpManager::urlTokenSave(), reply);
        APN::sendPushToken("refused");
        frames(50);
        EXPECT_EQ(pushtoken(), "accepted") << reply;
    }
    // Here the request fails without any reply body, which has to leave the stored token alone
    // just as a refusal does.
    http->respondError(IpManager::urlTokenSave(), vexel::HttpError::Connect);
    APN::sendPushToken("lost");
    frames(50);
    EXPECT_EQ(pushtoken(), "accepted");
    EXPECT_NE(Log::getInstanse().getLog().find("APN token error: Connect"), std::string::npos);
}

TEST_F(APNTest, UploadCarriesTheTenFieldsEmptyWhenAbsentAndIsSignedByThePlayer) {
    http->respondText(IpManager::urlTokenSave(), "ok");
    KroSocApi::network = "vkm";
    KroSocApi::network_user_id = "555";
    KroSocApi::iam.first_name = "Ann";
    KroSocApi::iam.sex = "1";
    KroSocApi::iam.bdate = "1.2.1990";
    KroSocApi::auth_key = "player-key";
    // Without a token the upload still goes out, and its token field is present but empty.
    APN::sendPushToken(std::nullopt);
    const auto q = lastQuery();
    // The names are compared as an ordered list, so a change in the sending order fails too. The
    // ten fields come first and "sig" is last.
    std::vector<std::string> names;
    for (const auto& [n, v] : q) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"isint", "token", "tz", "soc", "uid", "name", "sex", "bd", "l",
                                               "pl", "sig"}));
    EXPECT_EQ(field(q, "token"), "");
    EXPECT_EQ(field(q, "isint"), "0");
    EXPECT_EQ(field(q, "soc"), "vkm");
    EXPECT_EQ(field(q, "l"), "1");
    EXPECT_EQ(field(q, "pl"), Config::PLATFORM);
    // The expected signature is computed from the fields as they were sent, without sig itself, so
    // values such as tz need not be known here. A json object sorts its keys, so the order of
    // insertion does not matter.
    nlohmann::json signedFields = nlohmann::json::object();
    for (const auto& [n, v] : q)
        if (n != "sig") signedFields[n] = v;
    EXPECT_EQ(field(q, "sig"), WireCodec::calcRequestSig(signedFields, "player-key"));
}

// The token page stores only what the network player signed: an upload waits for the login's
// key, and a key kept from an earlier login of that player signs at once.
TEST_F(APNTest, ATokenGoesOutOnlySignedWithThePlayersKey) {
    struct Case {
        const char* what;
        std::optional<std::string> token;
        std::string network;  // active before the login's reply
        std::string key;      // in hand before it: "kept" is the store's, of an earlier login
        size_t atOnce;        // uploads before the login's reply
        std::string sig;      // key of the last upload after the reply; empty: unsigned
    };
    const Case cases[] = {
        {"a token before any login waits for it", "tok-1", "vkm", "", 0, "issued"},
        {"a returning player's kept key signs at once", "tok-1", "vkm", "kept", 1, "kept"},
        {"a key without a network player signs nothing", "tok-1", "", "stale", 0, "issued"},
        {"no token yet: the upload goes without one", std::nullopt, "vkm", "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // sent() keeps growing over the cases, so each one counts from its own starting point.
        const size_t before = http->sent().size();
        KroSocApi::network = c.network;
        KroSocApi::network_user_id = "555";
        // For the kept key the one in memory is left empty, so a signature made with it can only
        // come from the store entry written next.
        KroSocApi::auth_key = c.key == "kept" ? "" : c.key;
        // The other cases write a null value, which overwrites the entry of the "kept" case.
        // Otherwise that key would still lie in the store when the later cases run.
        SharedManager::setSettingOfflineData(
            SharedManager::NETWORK_STORE_PREFIX + "vkm_auth_key",
            c.key == "kept" ? nlohmann::json{{"user_id", "555"}, {"auth_key", "kept"}} : nlohmann::json());
        APN::sendPushToken(c.token);
        EXPECT_EQ(http->sent().size() - before, c.atOnce);
        // The login's reply hands out the key; only a held token goes out then.
        KroSocApi::network = "vkm";
        // The returning player keeps the stored key, so the upload already made must still verify
        // with "kept" and not with "issued".
        if (c.key != "kept") KroSocApi::auth_key = "issued";
        APN::sendHeldToken();
        // Each case ends at exactly one upload. A held token gives 0 + 1, and one that went out at
        // once gives 1 + 0, so sendHeldToken() must not send it again.
        ASSERT_EQ(http->sent().size() - before, 1u);
        const auto q = lastQuery();
        EXPECT_EQ(field(q, "token"), c.token.value_or(""));
        nlohmann::json signedFields = nlohmann::json::object();
        for (const auto& [n, v] : q)
            if (n != "sig") signedFields[n] = v;
        EXPECT_EQ(field(q, "sig"),
                  c.sig.empty() ? "<absent>" : WireCodec::calcRequestSig(signedFields, c.sig));
    }
}

// The upload after a social login names the run's last token; the desktop, which no platform
// hands one, names its placeholder instead of none.
TEST_F(APNTest, TheUploadAfterALoginCarriesTheLastTokenOrTheDesktopsPlaceholder) {
    struct Case {
        const char* what;
        bool web;
        std::optional<std::string> earlier;  // handed to sendPushToken before the login
        std::string token;                   // the upload's "token" field
    };
    const Case cases[] = {
        {"the desktop without a token", true, std::nullopt, APN::WEB_PUSH_TOKEN},
        {"the desktop after the mob server's placeholder", true, APN::WEB_PUSH_TOKEN, APN::WEB_PUSH_TOKEN},
        {"a phone with its token", false, "tok-1", "tok-1"},
        {"a phone before its token", false, std::nullopt, ""},
    };
    logIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last token outlives a case. Without this reset the phone before its token would
        // carry "tok-1" from the case before it.
        APN::curToken.reset();
        Config::isWeb = c.web;
        if (c.earlier) APN::sendPushToken(c.earlier);
        // Read after the earlier token's own upload, so that the difference counts nothing but the
        // upload made after the login.
        const size_t before = http->sent().size();
        APN::sendTokenAfterLogin();
        ASSERT_EQ(http->sent().size() - before, 1u);
        EXPECT_EQ(field(lastQuery(), "token"), c.token);
        // logIn() has set the key, so this upload is signed in every case, even when its token is
        // empty.
        EXPECT_NE(field(lastQuery(), "sig"), "<absent>");
    }
}

TEST_F(APNTest, LocalRemindersOnlyOnPhones) {
    Config::PLATFORM = "web";
    // The second argument is a delay in seconds from now; on the web it must not reach the push
    // service at all.
    APN::sendLocalPush("come back", 60);
    EXPECT_TRUE(push->calls.empty());
    Config::PLATFORM = "ios";
    APN::sendLocalPush("come back", 60);
    ASSERT_EQ(push->calls.size(), 1u);
    // The clock stands at 1'700'000'000'000 ms, which is 1700000000 s, and 60 s more gives
    // 1700000060. rfind(..., 0) == 0 tests for a prefix, so the title after it is left open.
    EXPECT_EQ(push->calls[0].rfind("local come back 1700000060 ", 0), 0u) << push->calls[0];
}

}  // namespace
}  // namespace nestora::test
