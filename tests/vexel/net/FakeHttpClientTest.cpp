#include "vexel/net/FakeHttpClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace vexel {
namespace {

class FakeHttpClientTest : public ::testing::Test {
protected:
    // Time moves only when a test advances it, so time-outs need no real waiting.
    void SetUp() override { setClock(time); }
    void TearDown() override { vexel::resetEverything(); }
    std::shared_ptr<VirtualClock> time = std::make_shared<VirtualClock>();
    FakeHttpClient fake;
};

TEST_F(FakeHttpClientTest, TableRepliesArriveOnlyAtPoll) {
    // The prepared address has no query, while the request below carries one: the match ignores
    // the query, but the recorded request keeps it.
    fake.respondText("http://h/update.php", R"({"contentVersion":3})");
    std::optional<HttpResponse> reply;
    auto token = fake.send(HttpRequest::get("http://h/update.php?version=&rev=1"),
                           [&](const HttpResponse& r) { reply = r; });
    EXPECT_FALSE(reply);
    EXPECT_TRUE(fake.hasPending());
    fake.poll();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->text(), R"({"contentVersion":3})");
    EXPECT_FALSE(fake.hasPending());
    ASSERT_EQ(fake.sent().size(), 1u);
    EXPECT_EQ(fake.sent()[0].request.url, "http://h/update.php?version=&rev=1");
}

TEST_F(FakeHttpClientTest, UnknownAddressIsHeldUntilAnswered) {
    std::optional<HttpResponse> reply;
    auto token = fake.send(HttpRequest::post("http://h/index.php", {{"data", "e30="}}),
                           [&](const HttpResponse& r) { reply = r; });
    fake.poll();
    EXPECT_FALSE(reply);
    // The id of a held request is what a later reply is addressed to.
    auto held = fake.held();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].request.fields[0].second, "e30=");
    HttpResponse answer;
    answer.status = 500;
    // True means that the request was still waiting. The second attempt finds it already answered
    // and returns false.
    EXPECT_TRUE(fake.reply(held[0].id, answer));
    EXPECT_FALSE(fake.reply(held[0].id, answer)) << "a request is answered once";
    fake.poll();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 500);
}

TEST_F(FakeHttpClientTest, HeldRequestTimesOutOnTheClock) {
    std::optional<HttpResponse> reply;
    HttpRequest request = HttpRequest::get("http://h/never");
    request.timeoutMs = 1000;
    auto token = fake.send(request, [&](const HttpResponse& r) { reply = r; });
    // One millisecond short of the limit nothing happens; at exactly 1000 the request fails, so
    // the limit itself counts as expired.
    time->advance(999);
    fake.poll();
    EXPECT_FALSE(reply);
    time->advance(1);
    fake.poll();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, HttpError::Timeout);
}

TEST_F(FakeHttpClientTest, CancelledAndTransportFailures) {
    fake.respondError("http://h/down", HttpError::Connect);
    bool cancelledRan = false;
    std::optional<HttpResponse> failed;
    auto cancelled =
        fake.send(HttpRequest::get("http://h/down"), [&](const HttpResponse&) { cancelledRan = true; });
    auto other = fake.send(HttpRequest::get("http://h/down"), [&](const HttpResponse& r) { failed = r; });
    // Both requests share the prepared failure, so only the cancelled one may stay silent.
    cancelled.reset();
    fake.poll();
    EXPECT_FALSE(cancelledRan);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error, HttpError::Connect);
    EXPECT_FALSE(failed->transportOk());
}

TEST_F(FakeHttpClientTest, ThrowingCallbackGoesToTheErrorHandler) {
    fake.respondText("http://h/x", "body");
    int caught = 0;
    fake.setErrorHandler([&](std::exception_ptr) { ++caught; });
    // Throws an int, not a std::exception, so the client must catch everything. Both requests are
    // due at the same poll, and the first one's throw must not stop the second.
    auto a = fake.send(HttpRequest::get("http://h/x"), [](const HttpResponse&) { throw 42; });
    bool secondRan = false;
    auto b = fake.send(HttpRequest::get("http://h/x"), [&](const HttpResponse&) { secondRan = true; });
    fake.poll();
    EXPECT_EQ(caught, 1);
    EXPECT_TRUE(secondRan);
}

TEST(HttpClientFacade, InstalledClientIsUsedAndResettable) {
    // The test keeps its own reference, so the fake stays alive after being replaced and no new
    // client can take its address. The inequality below relies on that.
    auto fake = std::make_shared<FakeHttpClient>();
    setHttpClient(fake);
    EXPECT_EQ(&httpClient(), fake.get());
    // Null removes the installed client, after which httpClient gives a CurlHttpClient.
    setHttpClient(nullptr);
    EXPECT_NE(&httpClient(), fake.get());
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&httpClient()), nullptr);
    // No fixture cleans up after this test, so it leaves no client installed for the next one.
    setHttpClient(nullptr);
}

}  // namespace
}  // namespace vexel
