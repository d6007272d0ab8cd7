/*
 * Drives the queue of game commands and the loader that carries single requests, with a scripted
 * HTTP client and clocks moved by hand. A queued command stays at the head while its request is in
 * flight; a reply removes it and sends the next, while a time-out or a temporary failure keeps it
 * for a later trigger. Requests made directly with the loader, and a few commands such as the
 * message poll, go round the queue, yet their completion can set a waiting head going. Most tests
 * send, advance the time, answer what the client holds, and then compare the recorded replies with
 * what is left in the queue.
 */
#include "game/net/BadRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "tests/game/net/NetFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ResendQueueTest : public NetFixture {
protected:
    // Prefixes each reply with the given name, so one list shows which callback ran, in what order
    // and how often.
    Connection::ReplyCallback record(const std::string& name) {
        return [this, name](const std::string& text) { replies.push_back(name + ":" + text); };
    }
    std::vector<std::string> replies;
};

TEST_F(ResendQueueTest, ASecondCommandWaitsForTheFirstOnesReply) {
    Connection::sendCommand("buy_life", record("a"));
    Connection::sendCommand("buy_moves", record("b"));
    advance(100);
    EXPECT_THAT(heldActs(), ElementsAre("buy_life"));
    // The head keeps its place while in flight, so both commands still count.
    EXPECT_EQ(BadRequest::bedRequst().size(), 2u);

    ASSERT_TRUE(http->reply(http->held()[0].id, okReply({{"user", {{"money", 5}}}})));
    advance(100);
    EXPECT_THAT(replies, ElementsAre("a:{\"user\":{\"money\":5}}"));
    EXPECT_THAT(heldActs(), ElementsAre("buy_moves"));

    // An answered request leaves the held list, so index 0 is now the second command.
    ASSERT_TRUE(http->reply(http->held()[0].id, okReply()));
    advance(100);
    EXPECT_THAT(replies, ElementsAre("a:{\"user\":{\"money\":5}}", "b:{}"));
    EXPECT_TRUE(BadRequest::bedRequst().empty());
    EXPECT_FALSE(BadRequest::headInFlight());
}

TEST_F(ResendQueueTest, TheMessagePollBypassesTheQueueAndLeavesItAlone) {
    Connection::sendCommand("buy_life", record("a"));
    Connection::sendCommand("buy_moves", record("b"));
    Connection::sendCommand("updatemsg", record("poll"));
    advance(100);
    EXPECT_THAT(heldActs(), ElementsAre("buy_life", "updatemsg"));

    // Index 1 is the poll; the queue's head was sent first and is still held at index 0.
    ASSERT_TRUE(http->reply(http->held()[1].id, okReply({{"mail_in", nlohmann::json::array()}})));
    advance(100);
    EXPECT_THAT(replies, ElementsAre("poll:{\"mail_in\":[]}"));
    // Its reply neither removes the head nor sends the next command.
    EXPECT_THAT(heldActs(), ElementsAre("buy_life"));
    EXPECT_EQ(BadRequest::bedRequst().size(), 2u);
}

TEST_F(ResendQueueTest, ATimeOutHandsOverErrorAndKeepsTheEntryForTheNextTrigger) {
    Connection::sendCommand("end_game", record("a"));
    advance(100);
    const std::string body = dataOf(http->sent()[0].request);
    // Brings the request to 14.9 s, just short of its 15 s limit; the 200 ms further on crosses
    // it.
    advance(14800);
    EXPECT_TRUE(replies.empty());
    advance(200);
    EXPECT_THAT(replies, ElementsAre("a:error"));
    ASSERT_EQ(BadRequest::bedRequst().size(), 1u);
    EXPECT_FALSE(BadRequest::headInFlight());
    EXPECT_TRUE(http->held().empty());  // the timed-out request was abandoned

    // The next add sends the waiting head again, with the very same body, and the new
    // command waits behind it.
    Connection::sendCommand("buy_life", record("b"));
    advance(100);
    EXPECT_THAT(heldActs(), ElementsAre("end_game"));
    EXPECT_EQ(dataOf(http->held()[0].request), body);
    ASSERT_TRUE(http->reply(http->held()[0].id, okReply()));
    advance(100);
    // The same callback ran twice, first with the error and later with the real reply. A callback
    // given to a queued command must therefore bear a second call.
    EXPECT_THAT(replies, ElementsAre("a:error", "a:{}"));
    EXPECT_THAT(heldActs(), ElementsAre("buy_life"));
}

// The request's 15 s are real seconds: game time that runs ahead (a long frame caught up, a
// headless wait) does not end it early, and stopped frames (the game in the background, a
// stalled frame clock) do not hold it off. Queued heads and direct requests alike.
TEST_F(ResendQueueTest, TheRequestClockCountsRealTimeNotGameTime) {
    struct Case {
        std::string name;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"queued command", [this] { Connection::sendCommand("end_game", record("a")); }},
        {"mob-server request",
         [this] {
             ServerLoader::create(mobUrl(), record("a"), {{"data", "e30="}}, "post", true, "auth_mob");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A timed-out command stays in the queue, so the first case would otherwise leave its
        // entry to the second.
        BadRequest::resetForTests();
        replies.clear();
        // Installed before the send, so that the request is timed from zero on this clock.
        auto real = std::make_shared<vexel::VirtualClock>();
        vexel::setRealClock(real);
        c.send();
        advance(60'000);  // a minute of frames within a second of real time
        real->advance(1'000);
        advance(100);
        EXPECT_TRUE(replies.empty()) << "timed out on game time";
        ASSERT_EQ(http->held().size(), 1u);

        // With frames stopped, running the pumps by hand is what gives the loader a chance to look
        // at the real clock. It has 1 s behind it, so 13.9 s more makes 14.9 s and the next 200 ms
        // ends the request.
        vexel::FrameLoop::instance().setFrameRate(0);  // no frames from here on
        real->advance(13'900);
        vexel::FrameLoop::instance().runPumps();
        EXPECT_TRUE(replies.empty()) << "14.9 s of real time";
        real->advance(200);
        vexel::FrameLoop::instance().runPumps();
        EXPECT_THAT(replies, ElementsAre("a:error")) << "the time-out waited for the frames to come back";
        EXPECT_TRUE(http->held().empty());
        EXPECT_EQ(ServerLoader::liveCount(), 0u);
        // The next case needs frames again for its advance calls.
        vexel::FrameLoop::instance().setFrameRate(30);
    }
}

// Starting another request is not enough to resend a waiting head; its completion is. The progress
// check must stay out of the queue for this to hold, since adding a queued command would send the
// head at once.
TEST_F(ResendQueueTest, AnotherRequestsCompletionSendsAWaitingHead) {
    struct Case {
        std::string name;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"mob-server request",
         [this] {
             ServerLoader::create(mobUrl(), record("other"), {{"data", "e30="}}, "post", true, "auth_mob");
         }},
        {"progress check", [this] { Connection::sendCommand("check_synch", record("other")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BadRequest::resetForTests();
        replies.clear();
        Connection::sendCommand("end_game", record("a"));
        // Lets the command time out, which leaves it waiting in the queue with nothing in flight.
        advance(15100);
        ASSERT_THAT(replies, ElementsAre("a:error"));
        c.send();
        advance(100);
        ASSERT_EQ(http->held().size(), 1u);  // the other request only: the head waits
        // A body that names no act reads as an empty string here and passes as well.
        EXPECT_NE(commandOf(http->held()[0].request).value("act", ""), "end_game");
        ASSERT_TRUE(http->reply(http->held()[0].id, okReply()));
        advance(100);
        EXPECT_THAT(heldActs(), ElementsAre("end_game"));
        // Answers the resent head too, so the case ends with nothing in flight.
        for (const auto& held : http->held()) http->reply(held.id, okReply());
        advance(100);
    }
}

// A failed send is repeated only when its body is empty or one of the markers, encoded or plain;
// another body is handed over after a single send. What the callback gets is the last body after
// Base64 decoding, so a marker that came plain arrives as whatever decoding makes of it.
TEST_F(ResendQueueTest, FailedSendsWithAMarkerBodyAreResentUpToFiveTimesWithinTheClock) {
    struct Case {
        std::string name;
        vexel::HttpResponse reply;
        // Total sends expected, the first one included.
        size_t sends;
        std::string handed;
    };
    vexel::HttpResponse transport;
    // A failed connection brings no body and is treated like an empty one.
    transport.error = vexel::HttpError::Connect;
    const Case cases[] = {
        {"empty body", status(500, ""), 5, ""},
        {"errror", status(500, "errror"), 5, Base64::Decode("errror")},
        {"encoded XYNTA", status(503, Base64::Encode("XYNTA")), 5, "XYNTA"},
        {"plain XYNTA", status(500, "XYNTA"), 5, Base64::Decode("XYNTA")},
        {"no connection", transport, 5, ""},
        {"other body", status(500, Base64::Encode("{\"e\":1}")), 1, "{\"e\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replies.clear();
        const std::string url = "http://poll.test/index.php";
        http->respond(url, c.reply);
        // The client's record of sends grows over all cases, so each case counts from here.
        const auto before = http->sent().size();
        const int64_t start = clock->nowMs();
        ServerLoader::create(url, record("x"), {{"data", "e30="}}, "post", false, "updatemsg");
        while (replies.empty() && clock->nowMs() - start < 20000) advance(100);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], "x:" + c.handed);
        EXPECT_LE(clock->nowMs() - start, 15000);
        // Longer than the whole 15 s clock, so a late resend or a time-out after the hand-over
        // would show up in the counts.
        advance(20000);
        EXPECT_EQ(http->sent().size() - before, c.sends);
        EXPECT_EQ(replies.size(), 1u);  // one hand-over only
    }
}

// The markers matter only on failed sends: with status 200 the same text is an ordinary reply,
// handed over once, and the command leaves the queue.
TEST_F(ResendQueueTest, ASuccessfulReplyIsHandedOverWhateverItSays) {
    http->respond(indexUrl(), status(200, Base64::Encode("XYNTA")));
    Connection::sendCommand("buy_life", record("a"));
    advance(3000);
    EXPECT_THAT(replies, ElementsAre("a:XYNTA"));
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(BadRequest::bedRequst().empty());
}

TEST_F(ResendQueueTest, APermanentRefusalIsHandedOverOnceAndDropped) {
    for (int refusal : {400, 403, 413}) {
        replies.clear();
        const auto before = http->sent().size();
        http->respond(indexUrl(), status(refusal, Base64::Encode(R"({"error":"refused"})")));
        Connection::sendCommand("buy_life", record("a"));
        // More than twice the longest retry pause of 60 s, so a retry armed by mistake would be
        // seen.
        advance(130000);
        EXPECT_THAT(replies, ElementsAre(R"(a:{"error":"refused"})")) << refusal;
        EXPECT_EQ(http->sent().size(), before + 1) << refusal << ": never sent again";
        EXPECT_TRUE(BadRequest::bedRequst().empty()) << refusal;
        EXPECT_EQ(BadRequest::armedRetryPauseMs(), 0) << refusal;
    }
}

TEST_F(ResendQueueTest, TheClockEndingDuringAResendPauseHandsOverErrorOnce) {
    ServerLoader::create("http://poll.test/index.php", record("x"), {{"data", "e30="}}, "post", false,
                         "updatemsg");
    // The failure arrives with half a second left on the clock, too little for the resend. The
    // callback then gets the time-out's error instead of the empty body, and no second request
    // goes out.
    advance(14500);
    ASSERT_EQ(http->held().size(), 1u);
    http->reply(http->held()[0].id, status(500, ""));
    advance(2000);
    EXPECT_THAT(replies, ElementsAre("x:error"));
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(ServerLoader::liveCount(), 0u);
}

// The refusal text is not a marker, so the loader gives up after one send and repeating is left to
// the queue. Its pause doubles from 2 s to 32 s; the next doubling would give 64 s and is cut to
// 60 s, where it stays.
TEST_F(ResendQueueTest, AHeadThatKeepsFailingIsResentAfterAGrowingCappedPauseOneCopyAtATime) {
    http->respond(indexUrl(), status(503, Base64::Encode("refused")));
    Connection::sendCommand("buy_life", record("a"));
    // Time for the first refusal to come back and arm the first pause.
    advance(50);
    std::vector<int64_t> pauses;
    for (int i = 0; i < 7; ++i) {
        ASSERT_FALSE(BadRequest::headInFlight());
        pauses.push_back(BadRequest::armedRetryPauseMs());
        const auto sends = http->sent().size();
        const int64_t armedAt = clock->nowMs();
        while (http->sent().size() == sends && clock->nowMs() - armedAt < 120000) advance(10);
        const int64_t waited = clock->nowMs() - armedAt;
        // The pause was armed shortly before the measuring began, so the measured wait may come
        // out a little short; the upper margin allows for the time steps.
        EXPECT_GE(waited, pauses.back() - 100);
        EXPECT_LE(waited, pauses.back() + 50);
        advance(50);  // the refusal comes back and the next pause is armed
    }
    EXPECT_THAT(pauses, ElementsAre(2000, 4000, 8000, 16000, 32000, 60000, 60000));
    // Every send carried the same body and the entry is still the only one.
    for (const auto& sent : http->sent()) EXPECT_EQ(dataOf(sent.request), dataOf(http->sent()[0].request));
    EXPECT_EQ(BadRequest::bedRequst().size(), 1u);

    // A reply at last removes it and the pause goes.
    http->respond(indexUrl(), okReply());
    // The last pause armed is 60 s and has already begun, so it runs out within this time and the
    // head meets the good reply.
    advance(60000);
    EXPECT_TRUE(BadRequest::bedRequst().empty());
    EXPECT_EQ(BadRequest::armedRetryPauseMs(), 0);
    EXPECT_EQ(replies.back(), "a:{}");
}

TEST_F(ResendQueueTest, TriggersWhileTheHeadIsInFlightSendNoSecondCopy) {
    Connection::sendCommand("buy_life", record("a"));
    // Each add is a trigger that would send a waiting head; this one is already in flight and must
    // be left alone.
    for (int i = 0; i < 3; ++i) Connection::sendCommand("buy_moves", record("b"));
    ServerLoader::create(mobUrl(), {}, {{"data", "e30="}}, "post", true, "update_data_user");
    advance(100);
    http->reply(http->held()[1].id, okReply());  // the mob-server reply is a trigger too
    advance(5000);
    EXPECT_THAT(heldActs(), ElementsAre("buy_life"));
    size_t headSends = 0;
    // Counts every send ever made, not just those still held, so a copy that was sent and then
    // dropped would be found too.
    for (const auto& sent : http->sent()) headSends += commandOf(sent.request).value("act", "") == "buy_life";
    EXPECT_EQ(headSends, 1u);
}

TEST_F(ResendQueueTest, AThrowingCallbackIsLoggedAndTheQueueGoesOn) {
    http->respond(indexUrl(), okReply());
    Connection::sendCommand("buy_life", [](const std::string&) { throw std::runtime_error("boom"); });
    Connection::sendCommand("buy_moves", record("b"));
    // Shorter than the first retry pause of 2 s, so the second command went out because the first
    // was removed despite the exception, not because of a retry.
    advance(500);
    EXPECT_THAT(replies, ElementsAre("b:{}"));
    EXPECT_THAT(Log::getInstanse().getLog(), HasSubstr("boom"));
}

TEST_F(ResendQueueTest, ALevelRequestFailureAnnouncesALoadErrorUnlessItWentThroughTheQueue) {
    int loadErrors = 0;
    // The subscription has to stay in scope, or the listener is gone before the failure comes.
    auto listening = Connection::GLOBAL_DISPATCHER().addEventListener(
        EngineEvents::LEVEL_LOAD_ERROR, [&](const GameEvent&) { ++loadErrors; });
    const std::string url = "http://level.test/index.php";
    http->respond(url, status(500, ""));
    // An empty body would normally be resent, but the level mark turns the first failure into an
    // event: one send, no resend and no call of the callback.
    ServerLoader::create(url, record("direct"),
                         {{"data", "e30="}, {"additionalParams", {{"isLevelRequest", true}}}}, "post", false,
                         "new_game");
    advance(16000);
    EXPECT_EQ(loadErrors, 1);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(http->sent().size(), 1u);
    // The mark is for the loader alone and must not travel to the server as a form field.
    for (const auto& [name, value] : http->sent()[0].request.fields) EXPECT_NE(name, "additionalParams");

    // Through the queue the mark is gone: the failure is resent and handed over.
    http->respond(indexUrl(), status(500, ""));
    Connection::sendCommand("new_game", record("queued"), {{"isLevelRequest", true}});
    while (replies.empty() && clock->nowMs() < 60000) advance(100);
    EXPECT_EQ(loadErrors, 1);
    EXPECT_THAT(replies, ElementsAre("queued:"));
    // One send from the direct request and five from the queued one.
    EXPECT_EQ(http->sent().size(), 6u);
}

// The report is made for each send and not once per request, so the five sends of an empty failure
// leave five lines in the log.
TEST_F(ResendQueueTest, OnMobileEveryFailedSendReportsAConnectionError) {
    Config::isMobile = true;
    http->respond("http://poll.test/index.php", status(500, ""));
    ServerLoader::create("http://poll.test/index.php", record("x"), {{"data", "e30="}}, "post", false,
                         "updatemsg");
    advance(15000);
    const std::string log = Log::getInstanse().getLog();
    size_t reports = 0;
    for (auto at = log.find("Response (onError) error =  comand = updatemsg"); at != std::string::npos;
         at = log.find("Response (onError) error =  comand = updatemsg", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 5u);
}

TEST_F(ResendQueueTest, TheDevelopersOwnServerGetsTheDebuggerQuery) {
    ServerLoader::addresses().isLocal = [] { return true; };
    Connection::sendCommand("buy_life");
    // No time has passed: adding to an idle queue sends the command within the call itself.
    ASSERT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(http->sent()[0].request.url, indexUrl() + "?XDEBUG_SESSION_START=netbeans-xdebug");
}

}  // namespace
}  // namespace nestora::test
