#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "server/app/ServerApp.h"
#include "server/http/HttpFront.h"
#include "tests/server/support/LogLines.h"
#include "tests/server/support/RawConnection.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::RawConnection;

const std::string kPing = "GET /ping HTTP/1.1\r\nHost: t\r\n\r\n";
const std::string kPingHead = "GET /ping HTTP/1.1\r\n";
const std::string kHeld = "GET /held HTTP/1.1\r\nHost: t\r\n\r\n";

class ConnectionLimitsTest : public ::testing::Test {
protected:
    /// A front with "/ping", "/echo", "/form" and "/held" routes under `limits`.
    int start(const ConnectionLimits& limits) {
        front.setConnectionLimits(limits);
        front.get("/ping",
                  [](const HttpRequest&, HttpResponse& res) { res.setContent("pong", "text/plain"); });
        front.post("/echo", [](const HttpRequest& req, HttpResponse& res) {
            res.setContent(std::to_string(req.body.size()), "text/plain");
        });
        front.post("/form",
                   [](const HttpRequest&, HttpResponse& res) { res.setContent("taken", "text/plain"); });
        // Answers once the test lets it (or after five seconds).
        front.get("/held", [this](const HttpRequest&, HttpResponse& res) {
            ++inHeld;
            for (auto until = Clock::now() + 5s; !releaseHeld.load() && Clock::now() < until;)
                std::this_thread::sleep_for(5ms);
            res.setContent("held", "text/plain");
        });
        return front.start("127.0.0.1", 0);
    }
    /// A connection that has been answered once and has begun its next request.
    std::unique_ptr<RawConnection> busyConnection(int port) {
        auto connection = std::make_unique<RawConnection>(port);
        EXPECT_TRUE(connection->send(kPing));
        EXPECT_NE(connection->readUntil("pong").find("pong"), std::string::npos);
        EXPECT_TRUE(connection->send(kPingHead));
        return connection;
    }

    std::atomic<int> inHeld{0};
    std::atomic<bool> releaseHeld{false};
    test::LogLines log;
    HttpFront front{log.writer()};
};

TEST_F(ConnectionLimitsTest, AtTheAddressLimitTheConnectionWaitingLongestForItsRequestMakesRoom) {
    ConnectionLimits limits;
    limits.perAddress = 2;
    int port = start(limits);
    ASSERT_GT(port, 0);
    auto longest = busyConnection(port);
    std::this_thread::sleep_for(20ms);
    auto younger = busyConnection(port);

    // A third user of the address is served at once, instead of waiting out the others' deadlines.
    RawConnection third(port);
    ASSERT_TRUE(third.send(kPing));
    EXPECT_NE(third.readUntil("pong").find("pong"), std::string::npos);
    EXPECT_TRUE(longest->closedWithin(5000ms));
    EXPECT_EQ(longest->received().find("pong", longest->received().find("pong") + 1), std::string::npos)
        << "its unfinished request was not answered";
    ASSERT_TRUE(younger->send("Host: t\r\n\r\n"));
    EXPECT_NE(younger->readUntil("pong", 2).find("pong", younger->received().find("pong") + 1),
              std::string::npos);
    EXPECT_EQ(log.count("http: connections from 127.0.0.1 at their limit of 2 (connections_per_address)"), 1);
}

TEST_F(ConnectionLimitsTest, ConnectionsBeyondTheAddressLimitAreClosedUnansweredWhileEveryOneIsAnswered) {
    ConnectionLimits limits;
    limits.perAddress = 2;
    int port = start(limits);
    ASSERT_GT(port, 0);
    RawConnection first(port), second(port);
    ASSERT_TRUE(first.send(kHeld) && second.send(kHeld));
    for (auto until = Clock::now() + 5s; inHeld.load() < 2 && Clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(inHeld.load(), 2);

    for (int attempt = 0; attempt < 2; ++attempt) {
        RawConnection over(port);
        ASSERT_TRUE(over.connected());
        over.send(kPing);
        EXPECT_TRUE(over.closedWithin(5000ms));
        EXPECT_EQ(over.received(), "");
    }
    // One line while the address stays at its limit, naming the address and the setting.
    EXPECT_EQ(log.count("http: connections from 127.0.0.1 refused: 2 are open (connections_per_address)"), 1);

    // The requests being answered finish and are sent; then there is room again.
    releaseHeld = true;
    EXPECT_NE(first.readUntil("held").find("held"), std::string::npos);
    EXPECT_NE(second.readUntil("held").find("held"), std::string::npos);
    RawConnection again(port);
    again.send(kPing);
    EXPECT_NE(again.readUntil("pong").find("pong"), std::string::npos);
}

// A stop lets the request being answered finish and go out; the connections that wait for a
// request are closed, and no new one is taken.
TEST_F(ConnectionLimitsTest, AStopAnswersTheRequestInHandAndClosesTheRest) {
    int port = start(ConnectionLimits{});
    ASSERT_GT(port, 0);
    RawConnection inHand(port), waiting(port);
    ASSERT_TRUE(inHand.send(kHeld));
    ASSERT_TRUE(waiting.send(kPingHead));
    for (auto until = Clock::now() + 5s; inHeld.load() < 1 && Clock::now() < until;)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(inHeld.load(), 1);

    std::thread stopping([this] { front.stop(); });
    EXPECT_TRUE(waiting.closedWithin(2000ms));
    std::this_thread::sleep_for(100ms);
    releaseHeld = true;
    stopping.join();
    EXPECT_NE(inHand.readUntil("held").find("HTTP/1.1 200"), std::string::npos) << inHand.received();
    EXPECT_NE(inHand.received().find("Connection: close"), std::string::npos);
    EXPECT_EQ(waiting.received(), "");
    EXPECT_FALSE(front.running());
    RawConnection late(port);
    EXPECT_FALSE(late.connected());
}

struct SlowSender {
    const char* name;
    int requestReadSeconds;
    int stalledSeconds;
    std::chrono::milliseconds dripEvery;  ///< 0: sends the head's first line, then nothing
};

class SlowSenderTest : public ConnectionLimitsTest, public ::testing::WithParamInterface<SlowSender> {};

TEST_P(SlowSenderTest, IsCutWhileOthersAreServed) {
    const SlowSender& c = GetParam();
    ConnectionLimits limits;
    limits.perAddress = 0;
    limits.requestReadSeconds = c.requestReadSeconds;
    limits.stalledSeconds = c.stalledSeconds;
    int port = start(limits);
    ASSERT_GT(port, 0);

    RawConnection slow(port);
    ASSERT_TRUE(slow.send(kPingHead));
    auto started = Clock::now();
    bool cut = false;
    // Each dripped header line comes well within the stall limit; only the request's deadline
    // can end this one. The drip would go on for 8 s.
    while (!cut && Clock::now() - started < 8s) {
        if (c.dripEvery.count() > 0) {
            cut = slow.closedWithin(c.dripEvery) || !slow.send("X-Drip: 1\r\n");
        } else {
            cut = slow.closedWithin(8s);
        }
    }
    EXPECT_TRUE(cut);
    EXPECT_LT(Clock::now() - started, 5s);
    EXPECT_EQ(slow.received().find("pong"), std::string::npos);

    RawConnection other(port);
    other.send(kPing);
    EXPECT_NE(other.readUntil("pong").find("pong"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowSenderTest,
                         ::testing::Values(SlowSender{"DripsPastTheRequestDeadline", 1, 5, 200ms},
                                           SlowSender{"StallsWithNoDeadline", 0, 1, 0ms}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ConnectionLimitsTest, PipelinedRequestsAndAnAwaitedContinueAreAnswered) {
    int port = start(ConnectionLimits{});
    ASSERT_GT(port, 0);
    RawConnection pipelined(port);
    // Both requests in one packet: the second must not be lost with the first's read buffer.
    ASSERT_TRUE(pipelined.send(kPing + kPing));
    pipelined.readUntil("pong", 2);
    EXPECT_EQ(pipelined.occurrences("HTTP/1.1 200 OK"), 2) << pipelined.received();

    RawConnection awaiting(port);
    ASSERT_TRUE(
        awaiting.send("POST /echo HTTP/1.1\r\nHost: t\r\nContent-Type: text/plain\r\n"
                      "Content-Length: 5\r\nExpect: 100-continue\r\n\r\n"));
    // The client sends its body only after the interim answer: gathering it would hang both.
    EXPECT_NE(awaiting.readUntil("100 Continue").find("HTTP/1.1 100 Continue"), std::string::npos);
    ASSERT_TRUE(awaiting.send("hello"));
    EXPECT_NE(awaiting.readUntil("\r\n\r\n5").find("\r\n\r\n5"), std::string::npos) << awaiting.received();
}

// A route that answers later holds no thread while it waits: with one thread serving the front,
// requests held by it leave that thread to the others. Its answers, given from another thread
// (as the store's), go out whole, and the connection serves its next request.
TEST_F(ConnectionLimitsTest, RequestsAnsweredLaterHoldNoThreadAndKeepTheirConnection) {
    std::mutex heldMutex;
    std::vector<HttpRoutes::Respond> held;
    front.setThreads(1);
    front.postLater("/later", [&](const HttpRequest& req, const HttpRoutes::Respond& respond) {
        if (req.body == "now") return respond(HttpResponse{200, "at once", "text/plain", {}, {}, false});
        std::lock_guard lock(heldMutex);
        held.push_back(respond);
    });
    const int port = start(ConnectionLimits{});
    ASSERT_GT(port, 0);
    const auto later = [](const std::string& body) {
        return "POST /later HTTP/1.1\r\nHost: t\r\nContent-Type: text/plain\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    RawConnection first(port), second(port), pinger(port);
    ASSERT_TRUE(first.send(later("wait")) && second.send(later("wait")));
    for (auto until = Clock::now() + 5s; Clock::now() < until; std::this_thread::sleep_for(5ms)) {
        std::lock_guard lock(heldMutex);
        if (held.size() == 2) break;
    }
    ASSERT_EQ(held.size(), 2u);
    ASSERT_TRUE(pinger.send(kPing));
    EXPECT_NE(pinger.readUntil("pong").find("pong"), std::string::npos) << "the one thread was held";

    // Answered out of order, from this thread; an answer given inside the handler goes out too,
    // and pipelined behind it the next request is answered in turn.
    std::thread([respond = held[1]] {
        respond(HttpResponse{200, "second's", "text/plain", {}, {}, false});
    }).join();
    EXPECT_NE(second.readUntil("second's").find("second's"), std::string::npos);
    held[0](HttpResponse{404, "", "text/plain", {}, {}, false});
    EXPECT_NE(first.readUntil("{\"error\":404}").find("HTTP/1.1 404"), std::string::npos) << first.received();
    ASSERT_TRUE(first.send(later("now") + kPing));
    first.readUntil("pong");
    EXPECT_NE(first.received().find("at once"), std::string::npos) << first.received();
    EXPECT_NE(first.received().find("pong"), std::string::npos) << first.received();
}

// A stop waits for the requests whose answers are still to come and sends them; the answer
// closes the connection.
TEST_F(ConnectionLimitsTest, AStopSendsTheAnswersStillToComeBeforeItEnds) {
    std::promise<HttpRoutes::Respond> handed;
    front.postLater(
        "/later", [&](const HttpRequest&, const HttpRoutes::Respond& respond) { handed.set_value(respond); });
    const int port = start(ConnectionLimits{});
    ASSERT_GT(port, 0);
    RawConnection inHand(port);
    ASSERT_TRUE(inHand.send("POST /later HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\n\r\n"));
    auto respond = handed.get_future();
    ASSERT_EQ(respond.wait_for(5s), std::future_status::ready);
    std::thread stopping([this] { front.stop(); });
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(front.running()) << "the stop did not wait for the answer";
    respond.get()(HttpResponse{200, "late", "text/plain", {}, {}, false});
    stopping.join();
    EXPECT_NE(inHand.readUntil("late").find("HTTP/1.1 200"), std::string::npos) << inHand.received();
    EXPECT_NE(inHand.received().find("Connection: close"), std::string::npos);
}

// A reply larger than the socket takes at once goes out in full to a client that reads it only
// later, and the connection then serves its next request.
TEST_F(ConnectionLimitsTest, AReplyLargerThanTheSocketTakesGoesOutWholeToALateReader) {
    const std::string large(24u << 20, 'x');
    front.get("/large",
              [&large](const HttpRequest&, HttpResponse& res) { res.setContent(large, "text/plain"); });
    const int port = start(ConnectionLimits{});
    ASSERT_GT(port, 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const auto ask = [fd](const std::string& request) {
        return ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(request.size());
    };
    ASSERT_TRUE(ask("GET /large HTTP/1.1\r\nHost: t\r\n\r\n"));
    std::this_thread::sleep_for(300ms);  // the server's send fills the socket and has to wait
    std::string received;
    std::vector<char> chunk(1 << 20);
    const auto readUntilSize = [&](size_t size) {
        while (received.size() < size) {
            const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (got <= 0) return false;
            received.append(chunk.data(), static_cast<size_t>(got));
        }
        return true;
    };
    ASSERT_TRUE(readUntilSize(4096));
    const size_t headEnd = received.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    EXPECT_NE(received.find("Content-Length: " + std::to_string(large.size())), std::string::npos);
    ASSERT_TRUE(readUntilSize(headEnd + 4 + large.size())) << received.size() << " bytes came";
    EXPECT_EQ(received.size(), headEnd + 4 + large.size());
    EXPECT_EQ(received.compare(headEnd + 4, large.size(), large), 0);
    received.clear();
    ASSERT_TRUE(ask(kPing));
    while (received.find("pong") == std::string::npos) ASSERT_TRUE(readUntilSize(received.size() + 1));
    ::close(fd);
}

// A form refused for its size leaves its body unread: the connection closes with the 413, or the
// rest of the body (here a request of its own) would be read and answered as the next request.
TEST_F(ConnectionLimitsTest, AFormRefusedForItsSizeClosesTheConnectionWithTheRefusal) {
    int port = start(ConnectionLimits{});
    ASSERT_GT(port, 0);
    struct Case {
        const char* name;
        std::string head;
        std::string body;
    };
    // Chunked: one chunk over the limit; the reader stops inside it.
    const size_t over = HttpFront::kMaxBodyBytes + 1;
    char chunkSize[32];
    std::snprintf(chunkSize, sizeof chunkSize, "%zx\r\n", over);
    const Case cases[] = {
        {"announced length", "Content-Length: " + std::to_string(over) + "\r\n", kPing},
        {"chunked", "Transfer-Encoding: chunked\r\n",
         chunkSize + std::string(over, 'a') + "\r\n0\r\n\r\n" + kPing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(port);
        ASSERT_TRUE(connection.connected());
        connection.send(
            "POST /form HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n" + c.head +
            "\r\n" + c.body);
        EXPECT_TRUE(connection.closedWithin(5000ms));
        EXPECT_NE(connection.received().find(" 413 "), std::string::npos) << connection.received();
        EXPECT_EQ(connection.received().find("pong"), std::string::npos) << "the body was read as a request";
    }
}

TEST_F(ConnectionLimitsTest, TheAcceptQueueIsTheOneAskedForWithinTheSystemsCap) {
    ASSERT_GT(start(ConnectionLimits{}), 0);
    int cap = HttpFront::kAcceptQueue;
    std::ifstream somaxconn("/proc/sys/net/core/somaxconn");
    int system = 0;
    if (somaxconn >> system) cap = std::min(cap, system);
    EXPECT_EQ(front.acceptQueue(), cap);
}

TEST(ConnectionLimitsConfigTest, TheServersConfigFileSetsTheLimit) {
    nestora::test::TempDir tmp;
    {
        std::ofstream config(tmp / "server.json");
        config << R"({"connections_per_address": 1})";
    }
    ServerOptions options;
    options.port = 0;
    options.dataDir = tmp / "data";
    options.configFile = tmp / "server.json";
    test::LogLines log;
    ServerApp app(options, log.writer());
    ASSERT_TRUE(app.start()) << app.error();

    RawConnection held(app.port());
    ASSERT_TRUE(held.send("GET /health HTTP/1.1\r\nHost: t\r\n\r\n"));
    ASSERT_NE(held.readUntil("\"ok\"").find("\"ok\""), std::string::npos);
    ASSERT_TRUE(held.send("GET /health HTTP/1.1\r\n"));
    // Once its answer's send has completed on the server, the connection waits for its next request.
    std::this_thread::sleep_for(50ms);
    // The address's one connection makes room for the next.
    RawConnection next(app.port());
    next.send("GET /health HTTP/1.1\r\nHost: t\r\n\r\n");
    EXPECT_NE(next.readUntil("\"ok\"").find("\"ok\""), std::string::npos);
    EXPECT_TRUE(held.closedWithin(5000ms));
    EXPECT_TRUE(log.contains("at their limit of 1 (connections_per_address)"));
}

}  // namespace
}  // namespace nestora::server
