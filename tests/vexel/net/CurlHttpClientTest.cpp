/*
 * Exercises CurlHttpClient over real sockets on the loopback address. The fixture registers its
 * routes and starts a server; the tests then send requests and drive the client with wait and poll
 * until nothing is pending. Completions run inside poll, so they can set plain local variables,
 * while route handlers run on server threads and share atomics with the tests. A second,
 * hand-written server closes connections unanswered and counts them, which shows how often a
 * request is sent again. Subscriptions are kept in variables until their requests end, because
 * resetting one cancels its request.
 */
#include "vexel/net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "tests/vexel/net/LoopbackServer.h"

namespace vexel {
namespace {

using namespace std::chrono_literals;

class CurlHttpClientTest : public ::testing::Test {
protected:
    // The routes are registered before the server starts, so no request can arrive ahead of its
    // handler.
    void SetUp() override {
        auto& s = loopback.server();
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_param_value("q"));
            res.set_content("hello " + req.get_param_value("q"), "text/plain; charset=utf-8");
        });
        s.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            for (const char* key : {"plain", "tricky", "cyr"})
                out += std::string(key) + "=[" + req.get_param_value(key) + "]\n";
            out += "header=[" + req.get_header_value("X-Game") + "]";
            res.set_content(out, "text/plain");
        });
        s.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
            // httplib lists plain multipart fields among the files too, so "note" is looked up the
            // same way as the real file.
            if (!req.has_file("file") || !req.has_file("note")) {
                res.status = 400;
                return;
            }
            auto file = req.get_file_value("file");
            auto note = req.get_file_value("note");
            res.set_content(file.filename + "|" + file.content_type + "|" + file.content + "|" + note.content,
                            "application/octet-stream");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("errror", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the reply for up to about 5 s (500 steps of 10 ms), far beyond the 300 ms
            // time-out used below, but ends early once TearDown sets the flag.
            for (int i = 0; i < 500 && !releaseSlow; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        s.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
            ++gateArrivals;
            // The cap of about 2.5 s (500 steps of 5 ms) keeps a server thread from waiting
            // forever if the gate is never opened.
            for (int i = 0; i < 500 && !gateOpen; ++i) std::this_thread::sleep_for(5ms);
            res.set_content("through", "text/plain");
        });
        s.Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
            const int now = ++busyNow;
            // Raises the recorded maximum to this handler's count without a lock. A failed
            // exchange reloads seen, so the loop ends either when the value is stored or when
            // another thread has already recorded one at least as high. With now 3 and seen 2 it
            // stores 3; with seen 4 it does nothing.
            for (int seen = busyMost; now > seen && !busyMost.compare_exchange_weak(seen, now);) {
            }
            // Staying busy for a while lets handlers overlap, otherwise the count could stay at 1
            // even with parallel requests.
            std::this_thread::sleep_for(30ms);
            --busyNow;
            res.set_content("done", "text/plain");
        });
        s.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bigBody, "application/octet-stream");
        });
        s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sending in chunks means the reply has no Content-Length, which is how the client
            // comes to report an unknown total.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                for (int i = 0; i < 50; ++i) {
                    std::string piece = "chunk" + std::to_string(i) + ";";
                    sink.write(piece.data(), piece.size());
                }
                sink.done();
                return true;
            });
        });
        ASSERT_TRUE(loopback.start());
    }

    // The server stops after the client is gone, so no kept-alive connection holds it up.
    void TearDown() override {
        // Both flags free handlers that are still sleeping, so stopping the server need not wait
        // for their full delay.
        releaseSlow = true;
        gateOpen = true;
    }

    /// Polls until nothing is in flight, in real time, for at most 10 s.
    void pollUntilIdle() {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (client.hasPending() && std::chrono::steady_clock::now() < deadline) {
            client.wait(50);
            client.poll();
        }
        // A failed ASSERT leaves only this helper. The calling test carries on, so its own checks
        // must cope with a missing reply.
        ASSERT_FALSE(client.hasPending()) << "requests still in flight after 10 s";
    }

    /// Sends one request and waits for its reply.
    HttpResponse fetch(HttpRequest request, HttpProgressFn progress = {}) {
        std::optional<HttpResponse> reply;
        // The token stays in scope while polling, since giving up the subscription would cancel
        // the request.
        auto token = client.send(
            std::move(request), [&](const HttpResponse& r) { reply = r; }, std::move(progress));
        pollUntilIdle();
        // EXPECT and not ASSERT, because GoogleTest's fatal checks need a function returning void.
        // With no reply the caller gets a default response.
        EXPECT_TRUE(reply.has_value());
        return reply.value_or(HttpResponse{});
    }

    std::atomic<bool> releaseSlow{false};
    std::atomic<bool> gateOpen{false};
    std::atomic<int> gateArrivals{0};
    std::atomic<int> busyNow{0};
    std::atomic<int> busyMost{0};
    std::string bigBody = std::string(3 << 20, 'z');
    // Members are destroyed in reverse order: the client first, then the server, and last the
    // flags, counters and body that the handlers reach through this. Moving the server above them
    // would let a running handler touch destroyed members.
    test::LoopbackServer loopback;
    CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, GetTextWithEscapedQuery) {
    // The value holds the characters that separate query parameters. Unescaped, "a b&c=d" would
    // reach the server as q with "a b" and a second parameter c.
    HttpResponse r = fetch(HttpRequest::get(loopback.url("/hello"), {{"q", "a b&c=d"}}));
    EXPECT_TRUE(r.succeeded()) << r.errorMessage;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), "hello a b&c=d");
    // The server set this header as X-Echo, so the lookup must ignore case.
    EXPECT_EQ(r.header("x-echo"), "a b&c=d");
    EXPECT_EQ(r.header("Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(CurlHttpClientTest, PostFormFieldsArriveDecoded) {
    // The "tricky" value checks both directions: its plus must not turn into a space, and its
    // literal "%20" must not be decoded into one.
    HttpRequest request = HttpRequest::post(
        loopback.url("/form"), {{"plain", "value"}, {"tricky", "a&b=c d+e%20f"}, {"cyr", "Привет, птица"}});
    request.headers.push_back({"X-Game", "nestora"});
    HttpResponse r = fetch(std::move(request));
    ASSERT_TRUE(r.succeeded()) << r.errorMessage;
    EXPECT_EQ(r.text(), "plain=[value]\ntricky=[a&b=c d+e%20f]\ncyr=[Привет, птица]\nheader=[nestora]");
}

TEST_F(CurlHttpClientTest, MultipartCarriesFieldsAndFileBytes) {
    HttpRequest request = HttpRequest::post(loopback.url("/upload"), {{"note", "log of today"}});
    // The length is given because the bytes begin with a zero, where a plain C string would end.
    // The tail, a line break and two dashes, looks like the start of a multipart boundary and must
    // still arrive as content.
    std::string bytes("\x00\x01\xff binary\r\n--", 14);
    request.files.push_back({"file", "logs/2026/report.txt", "text/plain", bytes});
    HttpResponse r = fetch(std::move(request));
    ASSERT_TRUE(r.succeeded()) << r.status << " " << r.errorMessage;
    EXPECT_EQ(r.body, "logs/2026/report.txt|text/plain|" + bytes + "|log of today");
}

TEST_F(CurlHttpClientTest, ServerErrorIsAReplyNotATransportFailure) {
    HttpResponse r = fetch(HttpRequest::get(loopback.url("/fail")));
    // An HTTP error status means the exchange itself worked: transportOk holds, succeeded does
    // not, and the body is kept for the caller.
    EXPECT_TRUE(r.transportOk());
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.text(), "errror");
}

TEST_F(CurlHttpClientTest, SlowReplyTimesOut) {
    HttpRequest request = HttpRequest::get(loopback.url("/slow"));
    request.timeoutMs = 300;
    HttpResponse r = fetch(std::move(request));
    EXPECT_EQ(r.error, HttpError::Timeout) << r.errorMessage;
    EXPECT_FALSE(r.errorMessage.empty());
    // No part of a reply is reported after a time-out: the status stays 0 and the body empty.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsATransportFailure) {
    // The port is read while the server runs. Once it has stopped nothing listens there, so the
    // connection is refused.
    int port = loopback.port();
    loopback.stop();
    HttpResponse r = fetch(HttpRequest::get("http://127.0.0.1:" + std::to_string(port) + "/hello"));
    EXPECT_EQ(r.error, HttpError::Connect) << r.errorMessage;
    EXPECT_FALSE(r.transportOk());
}

TEST_F(CurlHttpClientTest, OnlyHttpAddressesAreFetched) {
    // Addresses can come from the network (server lists): they must not reach local files.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not an address"}) {
        HttpResponse r = fetch(HttpRequest::get(url));
        EXPECT_FALSE(r.transportOk()) << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

TEST_F(CurlHttpClientTest, ProgressIsMonotonicAndEndsAtTheSize) {
    std::vector<std::pair<int64_t, int64_t>> events;
    HttpResponse r = fetch(HttpRequest::get(loopback.url("/big")),
                           [&](int64_t received, int64_t total) { events.emplace_back(received, total); });
    ASSERT_TRUE(r.succeeded()) << r.errorMessage;
    ASSERT_EQ(r.body.size(), bigBody.size());
    ASSERT_FALSE(events.empty());
    // Strictly greater: no event may repeat a byte count already reported.
    for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].first, events[i - 1].first);
    for (const auto& e : events) EXPECT_EQ(e.second, static_cast<int64_t>(bigBody.size()));
    EXPECT_EQ(events.back().first, static_cast<int64_t>(bigBody.size()));
}

TEST_F(CurlHttpClientTest, ReplyOverTheSizeLimitFails) {
    HttpRequest request = HttpRequest::get(loopback.url("/big"));
    // Far below the 3145728 bytes that /big sends. The reply must fail as a whole, with the limit
    // named in the message and no partial body handed over.
    request.maxBodyBytes = 100000;
    HttpResponse r = fetch(std::move(request));
    EXPECT_EQ(r.error, HttpError::Other);
    EXPECT_NE(r.errorMessage.find("larger than 100000"), std::string::npos) << r.errorMessage;
    EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlHttpClientTest, ProgressCallbackCanCancelItsRequest) {
    bool completed = false;
    // Declared before the send so that the progress callback can capture it by reference. The
    // reset then happens while the client is calling that very callback, so the client must cope
    // with losing the request in the middle of its own work.
    Subscription token;
    token = client.send(
        HttpRequest::get(loopback.url("/big")), [&](const HttpResponse&) { completed = true; },
        [&](int64_t, int64_t) { token.reset(); });
    pollUntilIdle();
    EXPECT_FALSE(completed);
}

TEST_F(CurlHttpClientTest, ChunkedReplyHasUnknownTotal) {
    std::vector<std::pair<int64_t, int64_t>> events;
    HttpResponse r = fetch(HttpRequest::get(loopback.url("/chunked")),
                           [&](int64_t received, int64_t total) { events.emplace_back(received, total); });
    ASSERT_TRUE(r.succeeded()) << r.errorMessage;
    EXPECT_EQ(r.header("Content-Length"), "");
    EXPECT_EQ(r.body.substr(0, 7), "chunk0;");
    EXPECT_EQ(r.body.substr(r.body.size() - 8), "chunk49;");
    ASSERT_FALSE(events.empty());
    // A total of -1 stands for an unknown size; the received count must still end at the full body
    // length.
    for (const auto& e : events) EXPECT_EQ(e.second, -1);
    EXPECT_EQ(events.back().first, static_cast<int64_t>(r.body.size()));
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverCompletes) {
    bool cancelledRan = false;
    bool otherRan = false;
    // Two equal requests are sent and one is cancelled, so the second shows that cancelling leaves
    // its neighbour alone.
    auto cancelled = client.send(HttpRequest::get(loopback.url("/hello")),
                                 [&](const HttpResponse&) { cancelledRan = true; });
    auto other =
        client.send(HttpRequest::get(loopback.url("/hello")), [&](const HttpResponse&) { otherRan = true; });
    client.poll();
    cancelled.reset();
    pollUntilIdle();
    EXPECT_FALSE(cancelledRan);
    EXPECT_TRUE(otherRan);
}

TEST_F(CurlHttpClientTest, CompletionCanCancelAnotherFinishedRequest) {
    // The server answers both requests at once, so both replies are waiting at the same poll;
    // whichever completion runs first cancels the other.
    int ran = 0;
    // Both must exist before the first send, as each completion resets the other one's
    // subscription.
    Subscription first, second;
    first = client.send(HttpRequest::get(loopback.url("/gate")), [&](const HttpResponse&) {
        ++ran;
        second.reset();
    });
    second = client.send(HttpRequest::get(loopback.url("/gate")), [&](const HttpResponse&) {
        ++ran;
        first.reset();
    });
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls until both handlers wait at the gate, which proves that both requests are under way
    // together and neither is still queued.
    while (gateArrivals < 2 && std::chrono::steady_clock::now() < deadline) {
        client.wait(20);
        client.poll();
    }
    ASSERT_EQ(gateArrivals, 2);
    gateOpen = true;
    // No polling during this pause, so both replies can arrive and be waiting for the next poll.
    // Polling here could deliver one before the other had come in.
    std::this_thread::sleep_for(200ms);
    pollUntilIdle();
    EXPECT_EQ(ran, 1);
}

TEST_F(CurlHttpClientTest, CompletionsRunOnlyInsidePoll) {
    bool ran = false;
    auto token =
        client.send(HttpRequest::get(loopback.url("/hello")), [&](const HttpResponse&) { ran = true; });
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!ran && std::chrono::steady_clock::now() < deadline) {
        client.wait(50);
        // Checked between wait and poll: waiting may notice network activity but must not run
        // callbacks.
        EXPECT_FALSE(ran) << "a completion ran outside poll()";
        client.poll();
    }
    EXPECT_TRUE(ran);
}

TEST_F(CurlHttpClientTest, ThrowingCallbackGoesToTheErrorHandler) {
    std::vector<std::string> caught;
    client.setErrorHandler([&](std::exception_ptr e) { caught.push_back(describeException(e)); });
    bool laterRan = false;
    // The second request goes out only after the first has thrown and the client is idle, so its
    // success shows that no broken state was left behind.
    auto throwing = client.send(HttpRequest::get(loopback.url("/hello")),
                                [](const HttpResponse&) { throw std::runtime_error("bad reply handler"); });
    pollUntilIdle();
    auto later =
        client.send(HttpRequest::get(loopback.url("/hello")), [&](const HttpResponse&) { laterRan = true; });
    pollUntilIdle();
    EXPECT_EQ(caught, (std::vector<std::string>{"bad reply handler"}));
    EXPECT_TRUE(laterRan) << "the client must keep working after a callback threw";
}

TEST_F(CurlHttpClientTest, ABurstOfRequestsOpensAtMostTheParallelLimitAndAllComplete) {
    constexpr int kBurst = 24;
    int done = 0;
    // Holds all the subscriptions until the burst is over.
    std::vector<Subscription> tokens;
    for (int i = 0; i < kBurst; ++i)
        tokens.push_back(client.send(HttpRequest::get(loopback.url("/busy")), [&](const HttpResponse& r) {
            EXPECT_TRUE(r.succeeded()) << r.errorMessage;
            ++done;
        }));
    pollUntilIdle();
    EXPECT_EQ(done, kBurst);
    // The counts are taken on the server side. The lower bound rules out a client that keeps the
    // limit by sending one request at a time.
    EXPECT_GE(busyMost, 2) << "requests still run side by side";
    EXPECT_LE(busyMost, CurlHttpClient::kMaxParallelTransfers);
}

// A server that closes its first `refusals` connections unanswered, then answers every request
// "ok" (as a loaded server over its limit per address does, and then recovers).
class ClosingServer {
public:
    explicit ClosingServer(int refusals) : refusals_(refusals) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0)
            return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the listener and port that url and serve depend on are set.
        thread_ = std::thread([this] { serve(); });
    }
    ~ClosingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // The thread was never started if the constructor returned early, and joining it then
        // would throw.
        if (thread_.joinable()) thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/pack"; }
    int connections() const { return connections_; }

private:
    void serve() {
        while (!stop_) {
            const int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            // The count before the increment decides. With 2 refusals, connections 0 and 1 are
            // closed at once and connection 2 is answered, so the counter ends at 3.
            if (connections_++ >= refusals_) {
                char request[4096];
                std::string seen;
                // One recv may bring only part of the request, so reading goes on until the blank
                // line that ends the headers, or until the peer closes or an error occurs.
                for (ssize_t n; seen.find("\r\n\r\n") == std::string::npos &&
                                (n = ::recv(peer, request, sizeof request, 0)) > 0;)
                    seen.append(request, static_cast<size_t>(n));
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(peer);
        }
    }
    int refusals_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST_F(CurlHttpClientTest, AGetWhoseConnectionIsClosedUnansweredIsSentAgainABoundedNumberOfTimes) {
    struct Case {
        const char* what;
        int refusals;
        HttpRequest::Method method;
        bool succeeds;
        int connections;  // what the server saw
    };
    // A GET is sent once and then at most 3 more times, hence 4 connections when the server keeps
    // refusing. A POST may already have had its effect when the connection closes, so it is not
    // repeated.
    const Case cases[] = {
        {"a GET through two closed connections", 2, HttpRequest::Method::Get, true, 3},
        {"a GET past its retries", 10, HttpRequest::Method::Get, false, 4},
        {"a POST, never sent twice here", 1, HttpRequest::Method::Post, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClosingServer server(c.refusals);
        HttpRequest request = HttpRequest::get(server.url());
        request.method = c.method;
        HttpResponse r = fetch(std::move(request));
        EXPECT_EQ(r.succeeded(), c.succeeds) << r.errorMessage;
        if (c.succeeds) {
            EXPECT_EQ(r.text(), "ok");
        } else {
            EXPECT_EQ(r.error, HttpError::Other) << "the failure itself still reaches the caller";
        }
        EXPECT_EQ(server.connections(), c.connections);
    }
}

TEST_F(CurlHttpClientTest, ResendsStayWithinTheRequestsTimeOut) {
    ClosingServer server(100);
    HttpRequest request = HttpRequest::get(server.url());
    request.timeoutMs = 600;  // room for the first pause (250 ms) and the second (500 ms) is not left
    const auto started = std::chrono::steady_clock::now();
    HttpResponse r = fetch(std::move(request));
    EXPECT_FALSE(r.succeeded());
    // The first try goes out at about 0 ms and the second at about 250. A third would come at
    // about 750, past the 600 ms limit, so the server sees two.
    EXPECT_EQ(server.connections(), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientWithRequestsInFlightIsSafe) {
    // Both variables live outside the block, so they outlast the client and the token is reset
    // only after its client has been destroyed.
    Subscription token;
    bool ran = false;
    {
        CurlHttpClient shortLived;
        token = shortLived.send(HttpRequest::get(loopback.url("/slow")),
                                [&](const HttpResponse&) { ran = true; });
        shortLived.poll();
    }
    token.reset();  // the client is gone: cancelling must be harmless
    EXPECT_FALSE(ran) << "a dropped client delivers nothing";
}

}  // namespace
}  // namespace vexel
