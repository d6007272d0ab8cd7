/*
 * Checks what Connection puts around a game command before it is posted, and what it keeps to
 * itself. sendCommand() takes a name, a callback and extra fields, adds the identity of the active
 * network and, for queued commands, a request id, signs the result and posts it as one JSON field.
 * The tests read that command back from the scripted transport and verify its signature. Identity
 * and key are static state of KroSocApi, so a test sets them before it sends. Keys and local marks
 * must not leak into the log or the posted fields.
 */
#include "game/net/Connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "game/utils/SharedManager.h"
#include "tests/game/net/NetFixture.h"
#include "tests/support/TempDir.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ConnectionEnvelopeTest : public NetFixture {};

TEST_F(ConnectionEnvelopeTest, OfflineCommandsSendNothingAndNeverCallBack) {
    Config::setIsOnline(false);
    int calls = 0;
    Connection::sendCommand("buy_life", [&](const std::string&) { ++calls; }, {{"user_id", "7"}});
    // Long enough for a timeout or a resend to show itself, had the command been queued.
    advance(20000);
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(BadRequest::bedRequst().empty());
    // A dropped command leaves no trace, not even as the last command.
    EXPECT_EQ(Connection::_lastCommand, "");
}

TEST_F(ConnectionEnvelopeTest, EnvelopeCarriesTheIdentityOfTheActiveNetwork) {
    struct Case {
        std::string network;
        std::string userId;
        nlohmann::json social;
    };
    const Case cases[] = {
        {"okm", "555", "ok"},
        {"vkm", "12", "vk"},
        {"fbm", "77", "fbm"},
        {"", "null", nullptr},  // no network active
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        // The command of the previous turn was never answered and would keep the queue busy, so
        // the next one would not go out at once.
        BadRequest::resetForTests();
        KroSocApi::network = c.network;
        KroSocApi::network_user_id = c.userId;
        // The transport's list of sent requests grows over all turns, so only the difference
        // counts.
        const auto before = http->sent().size();
        // A command's own user_id gives way to the network id.
        Connection::sendCommand("buy_life", {}, {{"user_id", "someone-else"}, {"count", 2}});
        ASSERT_EQ(http->sent().size(), before + 1);
        const auto& request = http->sent().back().request;
        EXPECT_EQ(request.url, indexUrl());
        EXPECT_EQ(request.method, vexel::HttpRequest::Method::Post);
        ASSERT_EQ(request.fields.size(), 1u);
        const auto command = commandOf(request);
        EXPECT_EQ(command["act"], "buy_life");
        EXPECT_EQ(command["user_id"], c.userId);
        // "okm" and "vkm" are shortened to "ok" and "vk", "fbm" goes out unchanged, and without a
        // network the field is a JSON null and not an empty string.
        EXPECT_EQ(command["social"], c.social);
        EXPECT_EQ(command["time"], 7);
        EXPECT_EQ(command["count"], 2);
        EXPECT_TRUE(WireCodec::verifyRequestSig(command, ""));
    }
}

TEST_F(ConnectionEnvelopeTest, TheSignatureUsesTheSocialLayersKey) {
    KroSocApi::auth_key = "0fcbe43a4a730a4ac6326f793beae681";
    Connection::sendCommand("new_game");
    ASSERT_EQ(http->sent().size(), 1u);
    const auto command = commandOf(http->sent()[0].request);
    EXPECT_TRUE(WireCodec::verifyRequestSig(command, KroSocApi::auth_key));
    // Failing with the empty key proves that the key really enters the signature.
    EXPECT_FALSE(WireCodec::verifyRequestSig(command, ""));
    // The signature can't cover itself, so "sig" is taken out before it is calculated again.
    nlohmann::json unsignedCommand = command;
    unsignedCommand.erase("sig");
    EXPECT_EQ(Connection::calcRequestSig(unsignedCommand), command["sig"]);
    // The key signs but is never written down.
    EXPECT_THAT(Log::getInstanse().getLog(), Not(HasSubstr(KroSocApi::auth_key)));
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[new_game] ::"));
}

TEST_F(ConnectionEnvelopeTest, TheLoginProvesTheDeviceAndItsKeySignsWhatFollows) {
    test::TempDir dir;
    vexel::StoreDirectory stores(dir.path());
    // The issued key is kept in a store, so the test gives SharedManager a directory of its own.
    SharedManager::useDirectory(&stores);
    const std::string deviceKey(64, 'd');
    DeviceInfo::platform().deviceKey = [deviceKey] { return deviceKey; };
    KroSocApi::network = "vkm";
    KroSocApi::network_user_id = "5001";
    http->respond(indexUrl(), okReply());

    Connection::sendCommand("auth", {}, {{"friends_list", ""}});
    advance(50);
    ASSERT_EQ(http->sent().size(), 1u);
    const auto login = commandOf(http->sent()[0].request);
    EXPECT_EQ(login["device_key"], deviceKey);
    // No key has been issued yet, so the login is signed with the device key that it carries.
    EXPECT_TRUE(WireCodec::verifyRequestSig(login, deviceKey));

    // The key the login hands out is kept for this player and signs the next commands.
    const std::string issued = "00112233445566778899aabbccddeeff";
    KroSocApi::keepAuthKey(issued);
    KroSocApi::auth_key.clear();  // as after a restart
    // The key in memory is empty here. sendCommand() has to fetch the stored one for this player
    // by itself before it signs.
    Connection::sendCommand("buy_life");
    advance(50);
    ASSERT_EQ(http->sent().size(), 2u);
    const auto command = commandOf(http->sent().back().request);
    EXPECT_FALSE(command.contains("device_key"));
    EXPECT_TRUE(WireCodec::verifyRequestSig(command, issued));
    // Another player of the network does not sign with it.
    KroSocApi::auth_key.clear();
    KroSocApi::network_user_id = "5002";
    // The stored key is tied to network and player id, so "5002" finds nothing and the key stays
    // empty.
    KroSocApi::restoreAuthKey();
    EXPECT_EQ(KroSocApi::auth_key, "");
    for (const std::string& secret : {deviceKey, issued})
        EXPECT_THAT(Log::getInstanse().getLog(), Not(HasSubstr(secret)));
    // SharedManager holds the address of the local directory, so it is reset before that object
    // goes out of scope.
    SharedManager::resetForTests();
}

TEST_F(ConnectionEnvelopeTest, QueuedCommandsCarryAnIncreasingRequestIdAndPollsNone) {
    for (const char* act : {"buy_life", "updatemsg", "check_synch"}) {
        Connection::sendCommand(act);
        EXPECT_EQ(Connection::_lastCommand, act);
    }
    // The first held request is buy_life. While it waits, the queue sends no further command; its
    // reply makes room for buy_moves.
    http->reply(http->held()[0].id, okReply({}));
    advance(100);
    Connection::sendCommand("buy_moves");
    std::map<std::string, nlohmann::json> byAct;
    for (const auto& sent : http->sent()) {
        auto command = commandOf(sent.request);
        byAct[command["act"]] = command;
    }
    ASSERT_EQ(byAct.size(), 4u);
    EXPECT_FALSE(byAct["updatemsg"].contains("rid"));
    EXPECT_FALSE(byAct["check_synch"].contains("rid"));
    ASSERT_TRUE(byAct["buy_life"]["rid"].is_number_integer());
    EXPECT_EQ(byAct["buy_life"]["udid"], DeviceInfo::instance().getOpenUDID()) << "ids count per device";
    // The two polls sent in between use up no number, so buy_moves follows buy_life directly.
    EXPECT_EQ(byAct["buy_moves"]["rid"].get<int64_t>(), byAct["buy_life"]["rid"].get<int64_t>() + 1);
    // The id is signed like every other field.
    EXPECT_TRUE(WireCodec::verifyRequestSig(byAct["buy_moves"], ""));
}

TEST_F(ConnectionEnvelopeTest, TheLevelRequestMarkIsNeverPosted) {
    Connection::sendCommand("new_game", {}, {{"isLevelRequest", true}, {"loc", 1}});
    ASSERT_EQ(http->sent().size(), 1u);
    // The mark is for the client alone: it may appear neither as a second form field nor inside
    // the command, while "loc" next to it passes through.
    const auto& request = http->sent()[0].request;
    ASSERT_EQ(request.fields.size(), 1u);
    EXPECT_EQ(request.fields[0].first, "data");
    const auto command = commandOf(request);
    EXPECT_FALSE(command.contains("isLevelRequest"));
    EXPECT_EQ(command["loc"], 1);
}

TEST_F(ConnectionEnvelopeTest, FreeTextHelpersSpeakTheWireCodec) {
    // The space becomes %20, the two bytes of the accented letter %C3%A9, the carriage return is
    // dropped and the line feed becomes %0A.
    EXPECT_EQ(Connection::encodeMessage(" \xC3\xA9\r\n"), "%20%C3%A9%0A");
    // The plus turns into a space and %D0%9F into one Cyrillic letter. %25 gives a percent sign,
    // and the 41 after it is not decoded a second time. The lone percent sign at the end is kept.
    EXPECT_EQ(Connection::decodeMessage("a+%D0%9F%2541%"), "a \xD0\x9F%41%");
}

TEST_F(ConnectionEnvelopeTest, ConnectErrorAnswersAPendingProgressCheckOnlyAfterCheckSynch) {
    struct Case {
        std::string lastCommand;
        bool answered;
    };
    for (const Case& c : {Case{"check_synch", true}, Case{"new_game", false}}) {
        SCOPED_TRACE(c.lastCommand);
        // An optional tells "not answered" apart from "answered with false".
        std::optional<bool> answer;
        Connection::_callbackSoc = [&](bool value) { answer = value; };
        Connection::_lastCommand = c.lastCommand;
        Connection::connectError("lost");
        EXPECT_EQ(answer.has_value(), c.answered);
        if (c.answered) {
            EXPECT_TRUE(*answer);
            EXPECT_FALSE(Connection::_callbackSoc);
        }
        EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("[CONNECT_ERROR]: lost " + c.lastCommand));
        // After new_game the callback is still set and refers to a local of this turn, so it must
        // be removed before the turn ends.
        Connection::_callbackSoc = nullptr;
    }
}

}  // namespace
}  // namespace nestora::test
