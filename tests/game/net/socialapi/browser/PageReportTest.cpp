// The hosting page's bug report and dot: the report's record and names, the upload's parts in
// order, and the dot called until it has once run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Networks/vk/VKNetwork.h"
#include "game/utils/Log.h"
#include "game/utils/SpritesUtils.h"
#include "tests/game/net/socialapi/browser/ScriptedPage.h"
#include "tests/support/HeadlessWindow.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"
#include "vexel/net/FakeHttpClient.h"
#include "vexel/platform/Window.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

using nestora::testing::ScriptedPage;

// 2026-03-04 05:06:07 UTC: a month and a day of one digit.
constexpr int64_t kMoment = 1772600767000LL;

// Checks the bug report and the dot by running KroSocApi against a scripted page, a fake HTTP
// client and a virtual clock, so that names, uploads and call counts can be compared exactly.
// SetUp installs these in process-wide places and fills in the player, and TearDown puts them
// back. A report goes first to the page's popup, whose arguments the fixture records, and then to
// the HTTP client as one multipart request. Tests replace a page function with define() to make
// the page refuse or to count runs.
class PageReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setClock(std::make_shared<vexel::VirtualClock>(kMoment));
        vexel::setHttpClient(http);
        Log::getInstanse().init();
        page = std::make_shared<ScriptedPage>();
        // The popup answers true, which lets the report go on to its upload; a test that wants a
        // refusal defines the same name again.
        page->define("bugreportPopup", [this](const nlohmann::json& args) {
            popups.push_back(args);
            return true;
        });
        KroSocApi::page = page;
        KroSocApi::network_user_id = "1001";
        KroSocApi::iam = SocApiUser("1001", "Анна");
        KroSocApi::iam.last_name = "Соколова";
        KroSocApi::iam.email = "anna@example.org";
    }
    void TearDown() override {
        // The painter belongs to the window, a member that outlives TearDown but not the fixture,
        // so the raw pointer is cleared before it can dangle into the next test.
        SpritesUtils::painter = nullptr;
        vexel::resetEverything();
    }
    /// A window to take the screenshot from; false where this machine has no renderer.
    bool withDisplay() {
        std::string why;
        window = openHeadlessWindow(32, 32, why, 32, 32);
        if (!window) return false;
        SpritesUtils::painter = &window->painter();
        stage = std::make_shared<vexel::Stage>(32, 32, 0x336699);
        stage->addChild(std::make_shared<vexel::ColorQuad>(8, 8, 0xFF0000));
        Config::vexelStage = stage;
        return true;
    }
    // Searches the whole log, so a match says the text was written at some point, not that the
    // last call wrote it.
    bool logged(const std::string& text) const {
        return Log::getInstanse().getLog().find(text) != std::string::npos;
    }

    std::shared_ptr<vexel::FakeHttpClient> http = std::make_shared<vexel::FakeHttpClient>();
    std::shared_ptr<ScriptedPage> page;
    std::vector<nlohmann::json> popups;
    std::unique_ptr<vexel::Window> window;
    std::shared_ptr<vexel::Stage> stage;
};

TEST_F(PageReportTest, TheReportNamesItsFilesByTheUtcDateAndSendsTheScreenThenTheLog) {
    // The upload is expected to hold a real JPEG, so the test needs a painter and a stage to draw
    // from.
    if (!withDisplay()) GTEST_SKIP() << "no renderer on this machine";
    // Written before the report so that its text can be looked for in the uploaded log.
    Log::add("a line before the report");
    KroSocApi::submit_to_support();
    ASSERT_EQ(popups.size(), 1u);
    // The clock's 1772600767000 ms give 1772600767 seconds, followed by the player's id 1001. The
    // month and the day are padded to two digits, 03 and 04.
    const std::string base = "2026-03-04/1772600767_1001";
    EXPECT_EQ(popups[0][0], (nlohmann::json{{"url", IpManager::getBugReportPHP()},
                                            {"br_vkUid", "1001"},
                                            {"br_logUrl", "logs/" + base + ".txt"},
                                            {"br_screenUrl", "screens/" + base + ".jpg"},
                                            {"br_name", "Анна Соколова"},
                                            {"br_email", "anna@example.org"}}));
    ASSERT_EQ(http->sent().size(), 1u);
    const vexel::HttpRequest& r = http->sent()[0].request;
    EXPECT_EQ(r.url, IpManager::getBugReportPHP());
    EXPECT_TRUE(r.multipart);
    // Comparing vectors fixes the order of the fields as well as their values; the names are the
    // same ones the popup was given.
    EXPECT_EQ(r.fields, (std::vector<vexel::HttpField>{{"file_screenshot_name", "screens/" + base + ".jpg"},
                                                       {"file_log_name", "logs/" + base + ".txt"}}));
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].fieldName, "file_screenshot");
    EXPECT_EQ(r.files[0].fileName, "file_screenshot");
    EXPECT_EQ(r.files[0].contentType, "application/octet-stream");
    ASSERT_GT(r.files[0].data.size(), 2u);
    // FF D8 are the two bytes that open a JPEG stream, so this tells an encoded picture from raw
    // pixels.
    EXPECT_EQ(r.files[0].data.substr(0, 2), "\xFF\xD8") << "a JPEG";
    EXPECT_EQ(r.files[1].fieldName, "file_log");
    EXPECT_EQ(r.files[1].fileName, "file_log");
    EXPECT_NE(r.files[1].data.find("a line before the report"), std::string::npos);
}

TEST_F(PageReportTest, WithoutAPageNothingHappensAndARefusedPopupIsLoggedAndSendsNothing) {
    KroSocApi::page.reset();
    KroSocApi::submit_to_support();
    page->isAvailable = false;
    KroSocApi::page = page;
    KroSocApi::submit_to_support();
    // ScriptedPage records a call before it looks at isAvailable, so an empty list shows that the
    // game checked for the page first and did not just get a refusal.
    EXPECT_TRUE(page->calls.empty());
    EXPECT_TRUE(http->sent().empty());

    page->isAvailable = true;
    // Replaces the fixture's popup by one that answers false: the page is there, but the report
    // must stop before the upload.
    page->define("bugreportPopup", [](const nlohmann::json&) { return false; });
    KroSocApi::submit_to_support();
    EXPECT_TRUE(http->sent().empty());
    EXPECT_TRUE(logged("error: FAILED to submit_to_support()"));
}

TEST_F(PageReportTest, ThePageAsksForTheReportThroughTheVkBackEnd) {
    VKNetwork vk({{"api_id", "5100001"}, {"viewer_id", "1001"}}, page, {});
    // callGame answers false when no function has the name, so this also proves that constructing
    // the back end registered it.
    ASSERT_TRUE(page->callGame("submitToSupport"));
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(PageReportTest, TheDotIsCalledUntilItRanOnceAndThenNeverAgain) {
    // Counts the times the page function was entered, including those it answered with false.
    int runs = 0;
    bool runsOk = false;
    page->define("showCrearaDot", [&](const nlohmann::json&) {
        ++runs;
        return runsOk;
    });
    KroSocApi::showCrearaDot();
    EXPECT_TRUE(logged("*** no creara pixel here :'( ***"));
    // From here the page reports success, so the next call is the last one that may reach it.
    runsOk = true;
    KroSocApi::showCrearaDot();
    EXPECT_TRUE(logged("*** showCrearaDot OK ***"));
    KroSocApi::showCrearaDot();
    KroSocApi::showCrearaDot();
    EXPECT_EQ(runs, 2) << "once after a failure, then once more to its success";
    KroSocApi::page.reset();
    // Clears the flag that holds the dot back after a success, so that the reset page alone can
    // explain why the count stays at 2.
    KroSocApi::_showCrearaDot_once = false;
    KroSocApi::showCrearaDot();
    EXPECT_EQ(runs, 2) << "without a page nothing is called";
}

}  // namespace
}  // namespace nestora::test
