// The bridge to the Odnoklassniki container: binding its channel name (also while another
// instance of the game holds it), the handshake, the pool, the callbacks and delivery reports.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/net/socialapi/Networks/ok/ApiCallbackEvent.h"
#include "tests/game/net/socialapi/OkBrowserFixture.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;

// The tests play the container's side themselves: proxySays speaks for the proxy, proxyCalls and
// proxyMethods show what the bridge sent it, and FrameLoop moves the timers by hand. The usual
// order is startProxy, setConnection with the channel name, then establishConnection from the
// proxy. Before that handshake calls wait in the pool, after it they go straight out.
class ForticomAPITest : public OkBrowserFixture {};

TEST_F(ForticomAPITest, ATakenNameIsAskedBackAndBoundAgainEvery200Ms) {
    // An earlier instance of the game holds the name and lets go when asked.
    auto earlier = hub.channel("game.example");
    // The listener closes its own channel when closeConnection arrives, so the name is free by the
    // bridge's next try.
    ASSERT_TRUE(earlier->listen("_api_NAME", [&](const std::string& method, const nlohmann::json&) {
        if (method == "closeConnection") earlier->close();
    }));
    startProxy();
    ForticomAPI::setConnection("NAME");
    EXPECT_FALSE(ForticomAPI::instance().connectedSelf());
    ASSERT_EQ(hub.sentTo("_api_NAME").size(), 1u);
    EXPECT_EQ(hub.sentTo("_api_NAME")[0].method, "closeConnection");

    // 199 ms and then 1 ms more pin the retry to exactly 200 ms.
    vexel::FrameLoop::instance().advance(199);
    EXPECT_FALSE(ForticomAPI::instance().connectedSelf());
    vexel::FrameLoop::instance().advance(1);
    EXPECT_TRUE(ForticomAPI::instance().connectedSelf());
    EXPECT_THAT(proxyMethods(), ElementsAre("makeReconnect")) << "bound by the timer: reconnect at once";
    // A timer left running would fire five more times in this second and add further makeReconnect
    // calls.
    vexel::FrameLoop::instance().advance(1000);
    EXPECT_THAT(proxyMethods(), ElementsAre("makeReconnect")) << "the timer stopped";
}

TEST_F(ForticomAPITest, AFreeNameIsBoundAtOnceAndTheProxyAskedToReconnect200MsLater) {
    startProxy();
    ForticomAPI::setConnection("NAME");
    EXPECT_TRUE(ForticomAPI::instance().connectedSelf());
    // closeConnection goes only to a name somebody else holds; a free one is bound without a word.
    EXPECT_TRUE(hub.sentTo("_api_NAME").empty());
    // Here the bind succeeds inside setConnection, so the reconnect request waits for the timer
    // instead of going out together with the bind.
    vexel::FrameLoop::instance().advance(199);
    EXPECT_TRUE(proxyCalls.empty());
    vexel::FrameLoop::instance().advance(1);
    EXPECT_THAT(proxyMethods(), ElementsAre("makeReconnect"));
}

TEST_F(ForticomAPITest, CallsBeforeTheHandshakeGoOutAfterItInOrderWithTheirOwnArguments) {
    startProxy();
    int connected = 0;
    auto sub = ForticomAPI::addEventListener(ForticomAPI::CONNECTED, [&](const GameEvent&) { ++connected; });
    ForticomAPI::setConnection("NAME");
    ForticomAPI::setWindowSize(760, 1200);
    ForticomAPI::showPermissions({"SET_STATUS", "PHOTO_CONTENT"});
    ForticomAPI::send("custom", {1, "two"});
    // The name is bound by now, yet only the handshake empties the pool.
    EXPECT_EQ(ForticomAPI::instance().pool().size(), 3u);
    proxySays("establishConnection");
    // A repeated handshake must neither announce CONNECTED again nor send the pooled calls twice.
    proxySays("establishConnection");
    EXPECT_EQ(connected, 1);
    ASSERT_THAT(proxyMethods(), ElementsAre("setWindowSize", "showPermissions", "custom"));
    // Window sizes travel as texts and the permission list as one JSON text, while send passes its
    // arguments on with their own types, so 1 stays a number.
    EXPECT_EQ(proxyCalls[0].args, nlohmann::json::array({"760", "1200"}));
    EXPECT_EQ(proxyCalls[1].args, nlohmann::json::array({R"(["SET_STATUS","PHOTO_CONTENT"])"}));
    EXPECT_EQ(proxyCalls[2].args, nlohmann::json::array({1, "two"}));
    ForticomAPI::showConfirmation("stream.publish", "text", "SIG");
    EXPECT_EQ(proxyCalls.back().method, "showConfirmation") << "connected: sent at once";
    // The reconnect planned at binding would come due in this span and make a fifth call after the
    // three pooled ones and the confirmation.
    vexel::FrameLoop::instance().advance(1000);
    EXPECT_EQ(proxyCalls.size(), 4u) << "no reconnect once connected";
}

TEST_F(ForticomAPITest, CallbacksCarryTheirTextsAndAFailedDeliveryIsReported) {
    startProxy();
    ForticomAPI::setConnection("NAME");
    proxySays("establishConnection");
    std::vector<ApiCallbackEvent> callbacks;
    int failures = 0;
    auto onCallback = ForticomAPI::addEventListener(ApiCallbackEvent::CALL_BACK, [&](const GameEvent& e) {
        callbacks.push_back(ApiCallbackEvent::from(e));
    });
    auto onFailure =
        ForticomAPI::addEventListener(ForticomAPI::SEND_ERROR, [&](const GameEvent&) { ++failures; });
    // The three arguments are the method, the result and the data, in that order.
    proxySays("apiCallBack", {"showInvite", "ok", "3001,3002"});
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0].method, "showInvite");
    EXPECT_EQ(callbacks[0].result, "ok");
    EXPECT_EQ(callbacks[0].callbackData(), "3001,3002");
    EXPECT_EQ(callbacks[0].clone().callbackData(), "3001,3002");

    ForticomAPI::send("delivered");
    EXPECT_EQ(failures, 0);
    // The bridge still counts itself connected, so the next call is really sent, finds no receiver
    // and ends as SEND_ERROR instead of waiting in the pool.
    proxy->close();
    ForticomAPI::send("lost");
    EXPECT_EQ(failures, 1);
}

TEST_F(ForticomAPITest, OnlyTheContainersDomainsReachTheGameAndCloseReleasesTheName) {
    startProxy();
    ForticomAPI::setConnection("NAME");
    int connected = 0;
    auto sub = ForticomAPI::addEventListener(ForticomAPI::CONNECTED, [&](const GameEvent&) { ++connected; });
    // The message is the same valid handshake as elsewhere; only the sender's domain differs, so
    // the domain alone keeps CONNECTED from coming.
    hub.channel("evil.example")->send("_api_NAME", "establishConnection");
    EXPECT_EQ(connected, 0);
    // The bridge obeys the same request it sends to an earlier instance, which lets a newer one
    // take the name over.
    proxySays("closeConnection");
    EXPECT_FALSE(hub.listening("_api_NAME"));
    EXPECT_FALSE(ForticomAPI::instance().connectedSelf());
}

TEST(ForticomAPIWithoutContainer, WithoutChannelsEveryCallStaysInThePool) {
    // The bridge's state is static and no fixture stands behind this test, so it resets before and
    // after itself.
    ForticomAPI::resetForTests();
    ForticomAPI::setConnection("NAME");
    ForticomAPI::showInvite("text");
    EXPECT_FALSE(ForticomAPI::instance().connectedSelf());
    EXPECT_EQ(ForticomAPI::instance().pool().size(), 1u);
    ForticomAPI::resetForTests();
}

}  // namespace
}  // namespace nestora::test
