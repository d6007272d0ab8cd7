// The login to the game server, the migration of the device's progress, and the progress
// check before a level, over the scripted transport and the real stores.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "game/events/EngineEvents.h"
#include "game/mobile/GameScreen.h"
#include "game/net/LoginRefusal.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/Networks/NoNetworkMobile.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/utils/LangData.h"
#include "protocol/NetworkLoginProof.h"
#include "tests/game/net/ReplyFixture.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/NativeAlert.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// A 200 reply whose decoded text is exactly the given text (JSON or not).
vexel::HttpResponse okText(const std::string& text) {
    // Tests that want a damaged or odd reply pass it here as plain text. Encoding it first means
    // that "error", an empty string or broken JSON is judged as the decoded text, and not as a
    // Base64 failure.
    return status(200, Base64::Encode(text));
}

// Puts a player of the network "vkm" with the id "555" online in front of the scripted transport.
// A request stays held until answer() replies to it, so a test can look at what was sent before it
// decides how the server reacts. Events of the social layer are collected in their own list, apart
// from those that hubTypes() returns.
class ConnectionAuthTest : public ReplyFixture {
protected:
    void SetUp() override {
        ReplyFixture::SetUp();
        objects["prices"] = std::make_shared<nlohmann::json>(nlohmann::json{{"start_game", 300}});
        KroSocApi::network = "vkm";
        KroSocApi::network_user_id = "555";
        // The same object is installed as KroSocApi::api and kept in the fixture, so a test can
        // still change it, for example by setting a token, after SetUp has run.
        backEnd = std::make_shared<FakeBackEnd>();
        backEnd->inviter = "31";
        KroSocApi::api = backEnd;
        FriendsAppList::appFriends = {"7", "8"};
        Config::setIsOnline(true);
        newPlayer();
        // The type is captured by value because the loop variable is gone by the time the event is
        // dispatched.
        for (const auto& type : {NetworkEvent::STOP_TRANSMISSION})
            socialSubs.push_back(KroSocApi::GLOBAL_DISPATCHER().addEventListener(
                type, [this, type](const GameEvent&) { social.push_back(type); }));
        // These engine events are recorded so that sent(type) can later tell whether, and how
        // often, one was dispatched.
        record({EngineEvents::UPDATE_STATUS_ONLINE, EngineEvents::ADDITIONAL_ASSETS_LOAD_END,
                EngineEvents::ADDITIONAL_ASSETS_LOAD_START});
    }
    void TearDown() override {
        // The listeners write into this fixture, so they are dropped before the reset and before
        // the members they use are destroyed.
        socialSubs.clear();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        ReplyFixture::TearDown();
    }

public:
    /// The held request of that command, if any.
    std::optional<vexel::FakeHttpClient::Sent> heldCommand(const std::string& act) const {
        // The first match in the list of held requests wins. A command without an "act" counts as
        // an empty name instead of throwing.
        for (const auto& s : http->held())
            if (commandOf(s.request).value("act", "") == act) return s;
        return std::nullopt;
    }
    bool wasSent(const std::string& act) const {
        // Looks through everything that was ever sent, answered or not, so false means the command
        // did not go out at all. heldCommand() can't show that, because it no longer finds a
        // request once it is answered.
        for (const auto& s : http->sent())
            if (commandOf(s.request).value("act", "") == act) return true;
        return false;
    }
    void answer(const std::string& act, vexel::HttpResponse response) {
        auto s = heldCommand(act);
        // A failed ASSERT ends only this helper and not the calling test, so the message names the
        // command that was missing.
        ASSERT_TRUE(s) << act << " is not waiting";
        http->reply(s->id, std::move(response));
        // The reply reaches the callbacks through the frame loop, so the loop has to run for a
        // moment before the caller can check any effect.
        vexel::FrameLoop::instance().advance(50);
    }

    // Points to the back end that KroSocApi::api also holds.
    std::shared_ptr<FakeBackEnd> backEnd;
    std::vector<std::string> social;
    std::vector<vexel::Subscription> socialSubs;
};

TEST_F(ConnectionAuthTest, TheLoginCarriesTheIdentityAndTheWholeLocalProgress) {
    // A balance other than the start price of 300, so that finding it in the sent progress proves
    // it was read from the current player.
    Config::iam->setMoney(420);
    Connection::auth();
    auto sent = heldCommand("auth");
    ASSERT_TRUE(sent);
    const auto command = commandOf(sent->request);
    EXPECT_EQ(command["friends_list"], "7,8");
    EXPECT_EQ(command["id_inviter"], "31");
    EXPECT_EQ(command["ab_group"], "b");
    EXPECT_EQ(command["lang"], "ru");
    EXPECT_EQ(command["udid"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(command["type_connect"], "mobile");
    ASSERT_TRUE(command["loc_prog"].is_string()) << "the progress travels as JSON text";
    // The progress is JSON inside JSON: the command is parsed once by commandOf() and the text in
    // loc_prog has to be parsed a second time.
    const auto progress = nlohmann::json::parse(command["loc_prog"].get<std::string>());
    // For these fields only their presence is checked. The value is compared just for "c", the
    // coins.
    for (const char* key :
         {"a", "b", "l", "qst", "lf", "lf_tm", "lf_count_time", "max_lf", "c", "ts", "free_boost"})
        EXPECT_TRUE(progress.contains(key)) << key;
    EXPECT_EQ(progress["c"], 420);
    // Nothing is stored under soc_vkm_id and no first synchronisation is marked, which makes this
    // login a migration; the cases of MigrationTest spell out the rule.
    EXPECT_EQ(command["is_migration"], 1);
    EXPECT_FALSE(command.contains("soc_token")) << "a back end without a token sends none";
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("ид пригласившого =  31"));
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("connectNetwork / Send Auth"));
}

TEST_F(ConnectionAuthTest, AnAcceptedLoginAnnouncesItselfAndKeepsTheNetworkId) {
    PreLoaderConnect::init();
    Connection::auth();
    answer("auth", okReply({{"user", {{"loc", 2}}}, {"my_time", 300}, {"thnx", 64}}));
    // The order matters. AUTH_OK only says that the start may go on and also follows a failed
    // login, while LOGIN_OK is the event that stands for a real one. UPDATE_USER comes before
    // both, so listeners of the later two find the player already updated.
    EXPECT_THAT(hubTypes(),
                ElementsAre(NetworkEvent::UPDATE_USER, NetworkEvent::AUTH_OK, NetworkEvent::LOGIN_OK));
    EXPECT_THAT(social, ElementsAre(NetworkEvent::STOP_TRANSMISSION));
    EXPECT_EQ(BalanceData::thnx, 64);
    EXPECT_EQ(Config::iam->my_time, 300);
    // The key is built around the network's name, and a later login compares the stored id with
    // the current one to decide about the migration.
    EXPECT_EQ(vintor().get("soc_vkm_id"), nlohmann::json("555"));
    EXPECT_TRUE(Config::isOnline());
    EXPECT_FALSE(PreLoaderConnect::isShown());
    EXPECT_FALSE(sent(EngineEvents::UPDATE_STATUS_ONLINE).empty());
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[Connection.onAuthCommandCallBack]"));
}

TEST_F(ConnectionAuthTest, AFailedLoginIsNoLoginAndTheStartGoesOnOffline) {
    // Each entry holds a name for the trace and the action that makes the waiting login fail. The
    // action takes the fixture as an argument because the table is built without capturing it.
    struct Failure {
        std::string name;
        std::function<void(ConnectionAuthTest&)> happen;
    };
    // The cases cover a readable reply that is no login, an HTTP error, and silence. The last one
    // advances 16000 ms, which is past the time limit of a request.
    const std::vector<Failure> failures = {
        {"the reply says error", [](ConnectionAuthTest& t) { t.answer("auth", okText("error")); }},
        {"the reply is empty", [](ConnectionAuthTest& t) { t.answer("auth", okText("")); }},
        {"the reply is no JSON",
         [](ConnectionAuthTest& t) { t.answer("auth", okText("<html>busy</html>")); }},
        {"the reply is no record", [](ConnectionAuthTest& t) { t.answer("auth", okText("[1,2]")); }},
        {"the server fails with a page",
         [](ConnectionAuthTest& t) { t.answer("auth", status(503, "down for repairs")); }},
        {"nothing comes back", [](ConnectionAuthTest&) { vexel::FrameLoop::instance().advance(16000); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        hub.clear();
        social.clear();
        // A failed login stays in the resend queue. Without this reset the login of the previous
        // turn could be sent again and be mistaken for the new one.
        BadRequest::resetForTests();
        // The previous turn ended offline, and offline auth() would send nothing that could fail.
        Config::setIsOnline(true);
        vintor().remove("soc_vkm_id");
        PreLoaderConnect::init();
        Connection::auth();
        f.happen(*this);
        // AUTH_OK without LOGIN_OK is the mark of an offline start: the game is let through, but
        // nobody is logged in.
        EXPECT_THAT(hubTypes(), ElementsAre(NetworkEvent::AUTH_OK)) << "the start goes on, but with no login";
        EXPECT_THAT(social, ElementsAre(NetworkEvent::STOP_TRANSMISSION));
        EXPECT_FALSE(Config::isOnline()) << "commands stay dropped until a login succeeds";
        ASSERT_TRUE(Config::iam);
        EXPECT_FALSE(PreLoaderConnect::isShown());
        EXPECT_FALSE(vintor().get("soc_vkm_id").has_value()) << "only a login keeps the network id";
    }
}

TEST_F(ConnectionAuthTest, ARefusedLoginIsToldOnceInAnAlertAndTheGamePlaysOnOfflineWithItsProgress) {
    vexel::NativeAlert::reset();
    SharedManager::setSettingOfflineData("firstLoad", false);  // a device that has played before
    Config::iam->setMoney(420);
    // The offline start after a refusal loads the player from the device's store, so the 420 coins
    // have to be written there first to survive it.
    Connection::saveAllLocalProgress();
    // Two refusals in a row are needed to show that the second one adds no alert.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // The refusal left the game offline, and auth() sends a login only when it is online.
        Config::setIsOnline(true);
        Connection::auth();
        answer("auth", okText(R"({"error":"login_refused"})"));
        EXPECT_FALSE(Config::isOnline());
        ASSERT_TRUE(Config::iam);
        EXPECT_EQ(Config::iam->money(), 420) << "the coins earned on the device stay";
    }
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u) << "told once, however often it is refused";
    EXPECT_EQ(vexel::NativeAlert::shown()[0].title, LangData::get("TITLE_LOGIN_REFUSED"));
    EXPECT_EQ(vexel::NativeAlert::shown()[0].message, LangData::get("TEXT_LOGIN_REFUSED"));
    // Other failures of the login are no refusal: they show nothing.
    vexel::NativeAlert::reset();
    // Clears the memory that a refusal was already told. Otherwise the missing alert below could
    // be due to the once-only rule and would prove nothing about the reason "busy".
    LoginRefusal::resetForTests();
    Config::setIsOnline(true);
    Connection::auth();
    answer("auth", okText(R"({"error":"busy"})"));
    EXPECT_TRUE(vexel::NativeAlert::shown().empty());
}

TEST_F(ConnectionAuthTest, ALoginAnsweredOnlyByALaterResendStillLogsThePlayerIn) {
    Connection::auth();
    vexel::FrameLoop::instance().advance(16000);  // the first send times out
    // The timeout has already led to an offline start, yet the queued login is still alive and may
    // succeed later.
    ASSERT_FALSE(Config::isOnline());
    vexel::FrameLoop::instance().advance(3000);  // the queue sends its head again by itself
    answer("auth", okReply({{"thnx", 3}}));
    // The first AUTH_OK belongs to the offline start after the timeout, the other two events to
    // the late reply. That reply has no "user" record, and no UPDATE_USER appears, unlike in the
    // accepted login above.
    EXPECT_THAT(hubTypes(),
                ElementsAre(NetworkEvent::AUTH_OK, NetworkEvent::AUTH_OK, NetworkEvent::LOGIN_OK));
    EXPECT_TRUE(Config::isOnline());
    EXPECT_EQ(vintor().get("soc_vkm_id"), nlohmann::json("555"));
}

TEST_F(ConnectionAuthTest, OnlyATestIdentityMakesTheSocialStartLogInThroughTheTestBackEnd) {
    // Nothing named: the start stays offline, whatever network was stored.
    KroSocApi::resetForTests();
    // SetUp put the game online; the start has to be seen from the offline state.
    Config::setIsOnline(false);
    int calls = 0;
    MobileApiManager::initLastConnect([&](bool) { ++calls; });
    // The callback has run by the time initLastConnect() returns, without any reply from the
    // server. The second start below shows the same while its login is still held.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(KroSocApi::hasNetwork());
    EXPECT_TRUE(std::dynamic_pointer_cast<NoNetworkMobile>(KroSocApi::api)) << "the offline back end";
    EXPECT_FALSE(heldCommand("auth")) << "an offline start sends no login";

    // With an identity named, the same call installs the test back end, takes over network and id,
    // goes online and sends the login.
    MobileApiManager::testIdentity = MobileApiManager::TestIdentity{"okm", "777"};
    MobileApiManager::initLastConnect([&](bool) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(KroSocApi::network, "okm");
    EXPECT_EQ(KroSocApi::network_user_id, "777");
    auto backEndNow = std::dynamic_pointer_cast<TestSocNetwork>(KroSocApi::api);
    ASSERT_TRUE(backEndNow);
    EXPECT_EQ(backEndNow->userId(), "777");
    EXPECT_TRUE(Config::isOnline());
    auto login = heldCommand("auth");
    ASSERT_TRUE(login);
    const auto command = commandOf(login->request);
    EXPECT_EQ(command["user_id"], "777");
    // The network is called "okm" inside the game but "ok" in the command.
    EXPECT_EQ(command["social"], "ok");
    EXPECT_EQ(command["type_connect"], "mobile");
    EXPECT_FALSE(command.contains("soc_auth_key")) << "no network application, no proof";
}

TEST_F(ConnectionAuthTest, ATestBackEndGivenTheNetworksApplicationProvesItsIdInTheLogin) {
    KroSocApi::resetForTests();
    // The third member adds the application's id and secret, which are what the proof needs
    // besides the player's id.
    MobileApiManager::testIdentity =
        MobileApiManager::TestIdentity{"vkm", "5001", TestSocNetwork::App{"7001", "app-secret"}};
    // An empty callback is accepted here; the login goes out all the same.
    MobileApiManager::initLastConnect({});
    auto login = heldCommand("auth");
    ASSERT_TRUE(login);
    const auto command = commandOf(login->request);
    // The expected proof is computed with the shared function from application id, player id and
    // secret, in that order.
    EXPECT_EQ(command["soc_auth_key"], networkLoginProof("7001", "5001", "app-secret"));
    EXPECT_NE(command["soc_auth_key"], networkLoginProof("7001", "5002", "app-secret")) << "the id is in it";
}

TEST_F(ConnectionAuthTest, TheNetworksTokenGoesWithTheLoginButNeverIntoTheLog) {
    // Set after SetUp, which works because the login asks the back end only when it is sent.
    backEnd->token = "a-secret-token-of-the-network";
    Connection::auth();
    auto sent = heldCommand("auth");
    ASSERT_TRUE(sent);
    const auto command = commandOf(sent->request);
    EXPECT_EQ(command["soc_token"], "a-secret-token-of-the-network");
    // The token has to be in the posted command and absent from the log, so both sides are
    // checked. The log keeps the field's name and shows *** as its value, which tells a maintainer
    // that a token was sent without showing it.
    EXPECT_THAT(Log::getInstanse().getLog(), Not(HasSubstr("a-secret-token-of-the-network")));
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr(R"("soc_token":"***")"));
}

TEST_F(ConnectionAuthTest, OfflineTheLoginIsTheOfflineStart) {
    KroSocApi::network.clear();
    Config::setIsOnline(false);
    Connection::auth();
    EXPECT_FALSE(wasSent("auth"));
    // AUTH_OK arrives without any frame being advanced, since there is no reply to wait for.
    EXPECT_THAT(hubTypes(), ElementsAre(NetworkEvent::AUTH_OK));
}

TEST_F(ConnectionAuthTest, TheLoginReplyBringsTheMapToTheServersPosition) {
    // The screen must exist before the login, because the reply acts on the map that is already
    // there.
    GameScreen screen;
    screen.init();
    // The reply below has no position in it. Location 3 and level 7 stand in the player record
    // beforehand, and the login is expected to carry them over to the last location and level and
    // to the map.
    Config::iam->setLoc(3);
    Config::iam->setLevel(7);
    Config::iam->isNewLoc = true;
    Connection::auth();
    answer("auth", okReply({{"thnx", 1}}));
    EXPECT_EQ(Config::iam->rawLastLocation(), 3);
    EXPECT_EQ(Config::iam->rawLastLevel(), 7);
    EXPECT_FALSE(Config::iam->isNewLoc);
    EXPECT_EQ(screen._map->lastUserLocation, 3);
    EXPECT_FALSE(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_START).empty()) << "the map is reloaded";
}

TEST_F(ConnectionAuthTest, TheLoginReplyInALevelLetsThePreloaderGoUnlessTheNoConnectionDialogIsUp) {
    for (const bool failDialog : {false, true}) {
        SCOPED_TRACE(failDialog);
        // Both turns count the same event, so the one from the first turn must not be left over
        // for the second.
        events.clear();
        Config::isIngame = true;
        Config::isMenuFailConnected = failDialog;
        Connection::auth();
        answer("auth", okReply({{"thnx", 1}}));
        // In a level the reply ends the loading with one event. With the no-connection dialog up
        // it sends none, so the count is 1 in the first turn and 0 in the second.
        EXPECT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).size(), failDialog ? 0u : 1u);
    }
}

/// The stores before a login to "vkm" with the id "555": what the device knows, and what it
/// must send.
struct MigrationCase {
    std::string name;
    // Value stored under soc_vkm_id; nullopt means that the key is absent, which is not the same
    // as another id.
    std::optional<std::string> savedId;
    // True when the first synchronisation with the network has already been marked on the player.
    bool firstConnect;
    // Id of the game service player; empty means there is none.
    std::string gcID;
    // Expected is_migration: 1 sends the device's progress, 0 the progress saved for the network.
    int migration;
};

// GoogleTest finds this function through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const MigrationCase& c, std::ostream* os) {
    *os << c.name;
}

class MigrationTest : public ConnectionAuthTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(MigrationTest, DecidesWhichProgressTheServerReceives) {
    const MigrationCase& c = GetParam();
    // The network's own store says 111 eggs; the progress in memory, the device's, says 999.
    Config::iam->setMoney(111);
    // setMoney() saves to the store of the active network. With "vkm" active the 111 went to that
    // network's store; with no network the 999 goes to the device's store and stays in memory.
    // Switching back to "vkm" changes the target but not the value in memory.
    KroSocApi::network.clear();
    Config::iam->setMoney(999);
    KroSocApi::network = "vkm";
    if (c.savedId) SharedManager::setSettingOfflineData("soc_vkm_id", *c.savedId);
    if (c.firstConnect) Config::iam->setFirstConnect();
    QuestManager::instance().gcID = c.gcID;

    Connection::connectNetwork();
    auto sentAuth = heldCommand("auth");
    ASSERT_TRUE(sentAuth);
    const auto command = commandOf(sentAuth->request);
    EXPECT_EQ(command["is_migration"], c.migration);
    // The decision is also kept in Connection, and it has to agree with what was sent.
    EXPECT_EQ(Connection::_isMigration, c.migration);
    const auto progress = nlohmann::json::parse(command["loc_prog"].get<std::string>());
    // The coins show which source was used: 999 comes from memory, 111 had to be read back from
    // the network's store.
    EXPECT_EQ(progress["c"], c.migration ? 999 : 111);
    EXPECT_EQ(wasSent(ConnectMobServer::COMMAND_MIGRATION_TO_SOC), c.migration == 1)
        << "the mob server is told";
    EXPECT_THAT(Log::getInstanse().getLog(),
                HasSubstr(c.migration ? "[First Migration] -> use local data"
                                      : "[First Migration] -> use offline save"));
}

// A migration needs three things together: no first synchronisation yet, no game service player,
// and a saved id that is absent or equal to "555". Each case with 0 breaks at least one of them;
// "444", for example, fails only on the id. The last argument turns the case name into the test
// name, so names may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, MigrationTest,
    ::testing::Values(MigrationCase{"FirstLoginWithoutASavedId", std::nullopt, false, "", 1},
                      MigrationCase{"NoSavedIdAfterTheFirstSynchronisation", std::nullopt, true, "", 0},
                      MigrationCase{"SameIdNotYetSynchronised", "555", false, "", 1},
                      MigrationCase{"SameIdAfterTheFirstSynchronisation", "555", true, "", 0},
                      MigrationCase{"SameIdWithAGameServicePlayer", "555", false, "G:1", 0},
                      MigrationCase{"AnotherIdOfThisNetwork", "444", false, "", 0},
                      MigrationCase{"GameServicePlayerWhileANetworkIsActive", std::nullopt, true, "G:1", 0}),
    [](const auto& param) { return param.param.name; });

// Starts from a player who is already synchronised with the network, so a progress check is really
// sent and is no migration.
class ProgressCheckTest : public ConnectionAuthTest {
protected:
    void SetUp() override {
        ConnectionAuthTest::SetUp();
        internet(true);
        // The saved id equals the current one and the first synchronisation is marked, which by
        // the migration rules gives is_migration 0.
        SharedManager::setSettingOfflineData("soc_vkm_id", "555");
        Config::iam->setFirstConnect();
    }

public:
    void check() {
        Connection::sendCheckProgressSoc([this](bool same) { answers.push_back(same); });
    }
    // A list and not a single flag, so that a second call of the callback would show up as a
    // second element.
    std::vector<bool> answers;
};

TEST_F(ProgressCheckTest, EveryKindOfReplyAnswersTheCheckOnceAndRemovesTheOverlay) {
    struct Reply {
        std::string name;
        std::function<void(ProgressCheckTest&)> happen;
        bool same;
    };
    // Only an explicit false in update_soc_prog reports a difference. A missing field, an
    // unreadable reply, a server error and a timeout all answer true, so a failing check does not
    // keep the player from the level. The number 1 counts as true.
    const std::vector<Reply> replies = {
        {"the server's progress differs",
         [](ProgressCheckTest& t) {
             t.answer("check_synch", okReply({{"update_soc_prog", false}}));
         },
         false},
        {"the progress matches",
         [](ProgressCheckTest& t) {
             t.answer("check_synch", okReply({{"update_soc_prog", 1}}));
         },
         true},
        {"a reply without the answer",
         [](ProgressCheckTest& t) {
             t.answer("check_synch", okReply({{"thnx", 2}}));
         },
         true},
        {"a reply that is no JSON", [](ProgressCheckTest& t) { t.answer("check_synch", okText("XYZ")); },
         true},
        {"the reply says error", [](ProgressCheckTest& t) { t.answer("check_synch", okText("error")); },
         true},
        {"the server fails with a page",
         [](ProgressCheckTest& t) { t.answer("check_synch", status(500, "oops")); }, true},
        {"nothing comes back", [](ProgressCheckTest&) { vexel::FrameLoop::instance().advance(16000); }, true},
        {"another command went out meanwhile",
         [](ProgressCheckTest& t) {
             // Sending another command changes Connection::_lastCommand. The check's own reply
             // must still find its callback.
             Connection::sendCommand("updatemsg");
             t.answer("check_synch", okReply(nlohmann::json::object()));
         },
         true},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(r.name);
        answers.clear();
        check();
        auto sentCheck = heldCommand("check_synch");
        ASSERT_TRUE(sentCheck);
        const auto command = commandOf(sentCheck->request);
        EXPECT_EQ(command["udid"], "0123456789abcdef0123456789abcdef");
        EXPECT_TRUE(command["loc_prog"].is_string());
        EXPECT_EQ(command["is_migration"], 0);
        EXPECT_TRUE(PreLoaderConnect::isShown());
        r.happen(*this);
        EXPECT_THAT(answers, ElementsAre(r.same));
        EXPECT_FALSE(PreLoaderConnect::isShown());
        // The stored callback is cleared once it has answered, so a later error or reply can't
        // answer the same check again.
        EXPECT_FALSE(Connection::_callbackSoc);
    }
}

TEST_F(ProgressCheckTest, WithoutInternetOrOfflineItAnswersAtOnceAndShowsNothing) {
    struct Case {
        std::string name;
        bool internetOn;
        bool online;
    };
    for (const Case& c : {Case{"no internet", false, true}, Case{"offline", true, false}}) {
        SCOPED_TRACE(c.name);
        answers.clear();
        internet(c.internetOn);
        Config::setIsOnline(c.online);
        check();
        // The answer is there straight after check(), with no frame advanced. It is true, as for a
        // failed check.
        EXPECT_THAT(answers, ElementsAre(true));
        EXPECT_FALSE(PreLoaderConnect::isShown());
        EXPECT_FALSE(wasSent("check_synch"));
    }
}

TEST_F(ProgressCheckTest, ALaterCheckWaitsForItsOwnReply) {
    std::vector<std::string> order;
    Connection::sendCheckProgressSoc([&](bool) { order.push_back("first"); });
    auto first = heldCommand("check_synch");
    ASSERT_TRUE(first);
    // Connection keeps a single callback for the check, so the second call overwrites the first
    // one while both requests are still waiting.
    Connection::sendCheckProgressSoc(
        [&](bool same) { order.push_back(same ? "second same" : "second differs"); });
    // Answered by its id, to make sure that the older of the two waiting requests gets this reply.
    http->reply(first->id, okReply(nlohmann::json::object()));
    vexel::FrameLoop::instance().advance(50);
    EXPECT_THAT(order, IsEmpty()) << "the first check was replaced; its reply answers nobody";
    // The overlay belongs to the check that is still open, so the outdated reply must not remove
    // it.
    EXPECT_TRUE(PreLoaderConnect::isShown());
    answer("check_synch", okReply({{"update_soc_prog", false}}));
    EXPECT_THAT(order, ElementsAre("second differs"));
    EXPECT_FALSE(PreLoaderConnect::isShown());
}

TEST_F(ConnectionAuthTest, PreloaderFinishShowsTheMapAfreshAndLetsThePreloaderGo) {
    GameScreen screen;
    screen.init();
    // An emptied map makes sure that isInited() afterwards is the work of preLoaderFinish() and
    // not left over from init().
    screen._map->clear();
    Connection::preLoaderFinish();
    EXPECT_TRUE(screen._map->isInited());
    EXPECT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).size(), 1u);

    // Off mobile the call does nothing: the map stays empty and the event count stays at the 1
    // from before.
    Config::isMobile = false;
    screen._map->clear();
    Connection::preLoaderFinish();
    EXPECT_FALSE(screen._map->isInited());
    EXPECT_EQ(sent(EngineEvents::ADDITIONAL_ASSETS_LOAD_END).size(), 1u);
}

TEST_F(ConnectionAuthTest, LoadingAllProgressRereadsBoostersAndAmulets) {
    // The catalogue comes first, since boosters are looked up in it by id.
    UserBoosters::setDataBoosters(nlohmann::json::parse(R"({"2": {"id": "2", "name": "ball", "need": 4}})"));
    UserBoosters::addBooster("2", 3);
    UserAmuletes::setList({{{"amulete_id", 1}}});
    // Changes only the object in memory, so the store still holds the 3 that addBooster() saved.
    // Getting 3 back after the load shows that the store was read again.
    UserBoosters::getUserBoosterById("2").count = 0;
    UserAmuletes::removeAmulete(1);
    Connection::loadAllLocalProgress();
    EXPECT_EQ(UserBoosters::getCountById("2"), 3);
    EXPECT_EQ(UserAmuletes::getUserAmuletsArray().size(), 1u);
}

}  // namespace
}  // namespace nestora::test
