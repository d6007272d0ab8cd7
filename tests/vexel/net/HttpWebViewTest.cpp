// The desktop web view on a loopback server: redirects announced one by one, a fragment kept
// to the page, the history, pages that do not load and the redirect limit.

#include "vexel/net/HttpWebView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/vexel/net/LoopbackServer.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {
namespace {

// Fixture that runs one view against real HTTP routes. The observers fill locations, logged and
// loaded, and a test calls loadURL(), then settle(), and only then compares them.
class HttpWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = loopback.server();
        s.Get("/page",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("<p>", "text/html"); });
        s.Get("/other",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("<p>", "text/html"); });
        s.Get("/start", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/middle");
        });
        // The Location here is relative, so the view has to resolve it against the address of
        // /middle, giving /done.html at the root of the server. It also carries the fragment that
        // must reach the page's listener.
        s.Get("/middle", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "done.html#access_token=abc&user_id=7");
        });
        // Counts real fetches on the server's side, so a test can tell an announced address from
        // one that was requested.
        s.Get("/done.html", [this](const httplib::Request&, httplib::Response& res) {
            ++doneFetched;
            res.set_content("<p>", "text/html");
        });
        // /hop/n answers with n + 1 redirects before a page comes: /hop/1 goes to /hop/0, and
        // /hop/0 goes to /page, which makes two.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int n = std::stoi(req.matches[1]);
            res.status = 302;
            res.set_header("Location", n == 0 ? "/page" : "/hop/" + std::to_string(n - 1));
        });
        s.Get("/scheme", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "vkontakte://app");
        });
        // The routes above have to be in place before the server starts. If no port can be bound,
        // the assertion leaves SetUp and the test body does not run.
        ASSERT_TRUE(loopback.start());
        // Installs the same client that settle() polls; with another one in place the loop would
        // watch a client that has no requests.
        setHttpClient(http);
        logs = addLogObserver([this](const std::string& line) { logged.push_back(line); });
        changes =
            view.onLocationChange([this](const std::string& location) { locations.push_back(location); });
        loads = view.onComplete([this] { ++loaded; });
    }
    // Takes the fixture's client out again, so the next test does not start with it.
    void TearDown() override { setHttpClient(nullptr); }

    /// Polls the client until nothing is in flight (at most 5 s).
    void settle() {
        // The first round runs before hasPending() is asked, and the question is put again after
        // each poll because following a redirect means a further request. Running out of time is
        // not reported here; it shows as a failed expectation in the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            http->wait(5);
            http->poll();
        } while (http->hasPending() && std::chrono::steady_clock::now() < until);
    }
    std::string url(const std::string& path) const { return loopback.url(path); }

    // Members are destroyed in reverse order, so the subscriptions and the view go first and the
    // server is stopped last.
    test::LoopbackServer loopback;
    std::shared_ptr<CurlHttpClient> http = std::make_shared<CurlHttpClient>();
    HttpWebView view;
    std::vector<std::string> locations, logged;
    int loaded = 0;
    int doneFetched = 0;
    Subscription logs, changes, loads;
};

TEST_F(HttpWebViewTest, EachRedirectIsAnnouncedAndAFragmentIsKeptToThePage) {
    view.loadURL(url("/start"));
    settle();
    // Three addresses are announced for one loadURL(): the one asked for, the first redirect's
    // target, and the relative target resolved with its fragment still attached.
    EXPECT_EQ(locations, (std::vector<std::string>{url("/start"), url("/middle"),
                                                   url("/done.html#access_token=abc&user_id=7")}));
    EXPECT_EQ(view.location(), url("/done.html#access_token=abc&user_id=7"));
    EXPECT_EQ(doneFetched, 0) << "the fragment's page is announced, not fetched";
    EXPECT_EQ(view.history(), (std::vector<std::string>{url("/done.html#access_token=abc&user_id=7")}))
        << "redirects take the place of their address";
}

TEST_F(HttpWebViewTest, AListenerThatStopsAtALocationKeepsItFromBeingFetched) {
    // Stops the view from inside the announcement, which comes before the request. Had /middle
    // been fetched, its own redirect would have added the done.html address after it and
    // locations.back() would differ.
    auto stopper = view.onLocationChange([this](const std::string& location) {
        if (location.find("/middle") != std::string::npos) view.stop();
    });
    view.loadURL(url("/start"));
    settle();
    EXPECT_EQ(locations.back(), url("/middle"));
    EXPECT_EQ(loaded, 0);
}

TEST_F(HttpWebViewTest, BackLoadsThePreviousPageAgain) {
    view.loadURL(url("/page"));
    settle();
    view.loadURL(url("/other"));
    settle();
    // Two finished pages so far. Going back raises the count to 3, which shows that the earlier
    // page is loaded anew, and it drops /other from the history instead of adding a third entry.
    EXPECT_EQ(loaded, 2);
    view.historyBack();
    settle();
    EXPECT_EQ(view.location(), url("/page"));
    EXPECT_EQ(loaded, 3);
    EXPECT_EQ(view.history(), (std::vector<std::string>{url("/page")}));
    view.historyBack();  // nothing before the first page
    settle();
    EXPECT_EQ(view.location(), url("/page"));
    EXPECT_EQ(loaded, 3);
}

TEST_F(HttpWebViewTest, AMissingPageLoadsNothing) {
    view.loadURL(url("/nowhere"));
    settle();
    // An error status does not count as a completed page, yet location() still gives the address
    // that was asked for.
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(view.location(), url("/nowhere"));
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "[HttpWebView] page not loaded: status 404");
}

// One row of the table below: line is the exact log text to look for, and an empty one skips the
// log checks. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct StopCase {
    const char* name;
    std::string path;
    bool loads;
    const char* line;
};

class HttpWebViewStopTest : public HttpWebViewTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(HttpWebViewStopTest, TooManyRedirectsOrAnotherSchemeStopTheView) {
    const auto& c = GetParam();
    view.loadURL(url(c.path));
    settle();
    EXPECT_EQ(loaded, c.loads ? 1 : 0);
    if (c.line[0]) {
        // Looks for the whole line anywhere in the log, not only at its end. The loop then goes
        // over the other lines too, since none of them may give away the server's address.
        EXPECT_NE(std::find(logged.begin(), logged.end(), c.line), logged.end());
        for (const auto& line : logged)
            EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << "no address logged";
    }
}

// The limit is tested from both sides: /hop/9 needs exactly 10 redirects to reach /page and still
// loads, while /hop/10 needs 11 and is stopped.
INSTANTIATE_TEST_SUITE_P(
    Stops, HttpWebViewStopTest,
    ::testing::Values(StopCase{"TenRedirects", "/hop/9", true, ""},
                      StopCase{"ElevenRedirects", "/hop/10", false,
                               "[HttpWebView] stopped after 10 redirects"},
                      StopCase{"AnotherScheme", "/scheme", false,
                               "[HttpWebView] stopped at an address that is not http or https"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HttpWebViewTest, TheViewIsAGreyBoxOverItsViewPortUntilDisposed) {
    auto stage = std::make_shared<DisplayGroup>();
    view.setViewPort({0, 150, 480, 650});
    view.setStage(stage);
    // Fatal on purpose: the lines below dereference the box.
    ASSERT_NE(view.box(), nullptr);
    EXPECT_EQ(view.box()->parent(), stage.get());
    EXPECT_EQ(view.box()->color(), HttpWebView::BOX_COLOUR);
    EXPECT_EQ(view.box()->y(), 150);
    EXPECT_EQ(view.box()->height(), 650);
    view.dispose();
    EXPECT_EQ(stage->numChildren(), 0);
    // A load after dispose() must stay silent, so even the first address, normally announced at
    // once, is missing from locations.
    view.loadURL(url("/page"));
    settle();
    EXPECT_TRUE(locations.empty()) << "a disposed view reports nothing";
}

}  // namespace
}  // namespace vexel
