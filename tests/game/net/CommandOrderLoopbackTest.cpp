// The queue against a real HTTP server on loopback: what the server sees, in what order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "tests/game/net/NetFixture.h"
#include "tests/vexel/net/LoopbackServer.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class CommandOrderLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>();
        vexel::setClock(clock);
        resetNetState();
        server.server().Post(
            "/nestora_mobile/index.php", [this](const httplib::Request& req, httplib::Response& res) {
                auto command = WireCodec::decodeRecord(req.get_param_value("data"));
                if (!command) {
                    res.status = 400;
                    return;
                }
                const std::string act = command->value("act", "");
                int seenBefore = 0;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    for (const auto& c : arrivals) seenBefore += c.value("act", "") == act;
                    arrivals.push_back(*command);
                }
                if (act == "buy_life") {
                    for (int i = 0; i < 1000 && !gateOpen; ++i) std::this_thread::sleep_for(5ms);
                }
                if (act == "end_game" && seenBefore < 2) {
                    res.status = 500;
                    res.set_content("errror", "text/plain");
                    return;
                }
                res.set_content(
                    WireCodec::encodeReply({{"echo", act}, {"rid", command->value("rid", nlohmann::json())}}),
                    "text/plain");
            });
        ASSERT_TRUE(server.start());
        http = std::make_shared<vexel::CurlHttpClient>();
        vexel::setHttpClient(http);
        pump = vexel::FrameLoop::instance().addPump([this] { http->poll(); });
        ServerLoader::addresses().index = [this] { return server.url("/nestora_mobile/index.php"); };
        Config::setIsOnline(true);
        KroSocApi::network = "okm";
        KroSocApi::network_user_id = "5001";
    }

    void TearDown() override {
        gateOpen = true;
        pump.reset();
        resetNetState();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        http.reset();
    }

    /// Runs frames on the virtual clock while real replies come in, until done or 20 s of game time.
    /// Each frame first waits (in real time, up to 200 ms, returning at the first network activity)
    /// so that a loaded machine cannot run the virtual clock into the request time-outs.
    bool runUntil(const std::function<bool()>& done) {
        for (int step = 0; step < 600 && !done(); ++step) {
            http->wait(200);
            vexel::FrameLoop::instance().stepFrame();
        }
        return done();
    }

    std::vector<std::string> actsArrived() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> acts;
        for (const auto& c : arrivals) acts.push_back(c.value("act", ""));
        return acts;
    }

    Connection::ReplyCallback record(const std::string& name) {
        return [this, name](const std::string& text) {
            auto reply = nlohmann::json::parse(text, nullptr, false);
            replies.push_back(name + ":" + (reply.is_object() ? reply.value("echo", "?") : text));
        };
    }

    vexel::test::LoopbackServer server;
    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<vexel::CurlHttpClient> http;
    vexel::Subscription pump;
    std::mutex mutex;
    std::vector<nlohmann::json> arrivals;
    std::atomic<bool> gateOpen{false};
    std::vector<std::string> replies;
};

TEST_F(CommandOrderLoopbackTest, TheServerGetsQueuedCommandsOneAtATimeAndThePollAtOnce) {
    Connection::sendCommand("buy_life", record("first"));
    Connection::sendCommand("buy_moves", record("second"));
    Connection::sendCommand("updatemsg", record("poll"));

    // While the first command waits for its reply the poll gets through, the second does not.
    ASSERT_TRUE(runUntil([&] { return replies.size() == 1; }));
    EXPECT_THAT(replies, ElementsAre("poll:updatemsg"));
    // The two are in flight together, so they may reach the server either way round (the poll
    // can even be answered before the first command's request has arrived).
    for (int i = 0; i < 500 && actsArrived().size() < 2; ++i) {
        http->wait(10);
        http->poll();
    }
    EXPECT_THAT(actsArrived(), UnorderedElementsAre("buy_life", "updatemsg"));
    EXPECT_THAT(replies, ElementsAre("poll:updatemsg"));

    gateOpen = true;
    ASSERT_TRUE(runUntil([&] { return replies.size() == 3; }));
    EXPECT_THAT(replies, ElementsAre("poll:updatemsg", "first:buy_life", "second:buy_moves"));
    const auto acts = actsArrived();
    ASSERT_EQ(acts.size(), 3u);
    EXPECT_EQ(acts[2], "buy_moves");
    for (const auto& command : arrivals) {
        EXPECT_EQ(command["social"], "ok");
        EXPECT_EQ(command["user_id"], "5001");
        EXPECT_TRUE(WireCodec::verifyRequestSig(command, ""));
    }
}

TEST_F(CommandOrderLoopbackTest, AResentCommandArrivesWithTheSameRequestIdAndSignature) {
    gateOpen = true;
    Connection::sendCommand("end_game", record("end"), {{"loc", 1}, {"level", 2}, {"score", 900}});
    ASSERT_TRUE(runUntil([&] { return !replies.empty(); }));
    EXPECT_THAT(replies, ElementsAre("end:end_game"));
    ASSERT_EQ(arrivals.size(), 3u);  // two "errror" answers, then the reply
    for (const auto& command : arrivals) {
        EXPECT_EQ(command["rid"], arrivals[0]["rid"]);
        EXPECT_EQ(command["sig"], arrivals[0]["sig"]);
    }
    EXPECT_TRUE(BadRequest::bedRequst().empty());
}

}  // namespace
}  // namespace nestora::test
