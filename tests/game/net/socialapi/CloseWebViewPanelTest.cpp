// The bar over a network's web view: its pieces, the slow-connection limit, what each close
// tells the social layer, and a map login that gets no answer after its login page.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/buttons/CloseDialogButton.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/utils/LangData.h"
#include "game/utils/LoaderClip.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/TextLabel.h"
#include "vexel/net/HttpWebView.h"

namespace nestora::test {
namespace {

// Exercises the CloseWebViewPanel singleton over HttpWebView objects that load pages from a
// loopback provider. A test shows the panel over a view, starts a page or closes the panel, then
// reads the panel's pieces, the dialogs opened and the STOP_TRANSMISSION data sent to the social
// layer. Game time moves through advanceSeconds(), while settle() lets page loads finish, so the
// slow-connection limit can be tested without waiting for it. The last tests start from
// MobileApiManager::LogIn and cover the time after the panel has closed, when the network does not
// answer.
class CloseWebViewPanelTest : public VkProviderFixture {
protected:
    void SetUp() override {
        VkProviderFixture::SetUp();
        Config::my_dialog_scale = 1.5;
        Config::scaleFactor = 2;
        curtainSub = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::ADDITIONAL_ASSETS_LOAD_END, [this](const GameEvent&) { ++curtainEnds; });
    }
    // The subscription goes first, so that events raised while the base fixture is torn down do
    // not reach the counter.
    void TearDown() override {
        curtainSub.reset();
        VkProviderFixture::TearDown();
    }
    /// A web view over the login area, loading a page of the provider.
    std::shared_ptr<vexel::HttpWebView> viewOf(const std::string& path) {
        // The view comes back with no page started, so a test can put the panel over it before
        // calling loadURL.
        auto view = std::make_shared<vexel::HttpWebView>();
        view->setViewPort(CloseWebViewPanel::webViewArea());
        view->setStage(stage);
        pendingPath = path;
        return view;
    }
    // Moves on in steps of 100 ms, ten to a second, so timers and frame work run in between as in
    // play instead of after one big jump.
    void advanceSeconds(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) vexel::FrameLoop::instance().advance(100);
    }
    CloseWebViewPanel& panel() { return *CloseWebViewPanel::instance(); }

    vexel::Subscription curtainSub;
    int curtainEnds = 0;
    std::string pendingPath;
};

TEST_F(CloseWebViewPanelTest, TheBarCoversTheStripAboveTheViewUntilThePageLoads) {
    // A page that hangs keeps the bar in its loading state, with the text and the spinner still
    // there to be measured.
    provider->setFailMode("vk", "/blank.html", fakesocial::FailMode::Hang);
    auto view = viewOf("/blank.html");
    panel().show(view, nullptr);
    view->loadURL(provider->base("vk") + "/blank.html");
    ASSERT_NE(panel().parent(), nullptr) << "on the display root";
    EXPECT_EQ(panel().strip()->width(), 480);
    // The dialog scale of 1.5 set in SetUp makes this 150, and the close button and the top of the
    // view sit at the same height.
    EXPECT_EQ(panel().strip()->height(), 150) << "100 times the dialog scale";
    EXPECT_DOUBLE_EQ(panel().strip()->alpha(), 0.8);
    EXPECT_DOUBLE_EQ(panel().loader()->scaleX(), 0.4);
    EXPECT_EQ(panel().text()->text(), LangData::get("connect_to_network") + " ...");
    EXPECT_EQ(panel().text()->fontName(), "sansus2");
    EXPECT_EQ(panel().text()->fontSize(), 40);
    EXPECT_EQ(panel().closeButton()->x(), 480);
    EXPECT_EQ(panel().closeButton()->y(), 150);
    EXPECT_DOUBLE_EQ(panel().closeButton()->scaleX(), 1.5);
    EXPECT_EQ(view->box()->y(), 150) << "the view fills the stage below the strip";
    provider->setFailMode("vk", "/blank.html", fakesocial::FailMode::Off);
}

struct SlowCase {
    const char* name;
    int loadedAtSecond;  // 0: never
    bool noConnection;
};

class CloseWebViewPanelSlowTest : public CloseWebViewPanelTest,
                                  public ::testing::WithParamInterface<SlowCase> {};

// Without a page, 16 seconds pass the limit of 15: the no-connection dialog opens, the view is let
// go and the close is reported as "clickBtnClose". With a page after 14 seconds the timer stops,
// and the same 16 seconds in total lead to no dialog and no event.
TEST_P(CloseWebViewPanelSlowTest, FifteenSecondsWithoutAPageCloseTheViewAsAPlayerClose) {
    const auto& c = GetParam();
    provider->setFailMode("vk", "/blank.html", fakesocial::FailMode::Hang);
    auto view = viewOf("/blank.html");
    panel().show(view, nullptr);
    view->loadURL(provider->base("vk") + "/blank.html");
    if (c.loadedAtSecond > 0) {
        advanceSeconds(c.loadedAtSecond);
        // The hanging answer is switched off before the address is loaded again; this second load
        // is the one that completes.
        provider->setFailMode("vk", "/blank.html", fakesocial::FailMode::Off);
        view->loadURL(provider->base("vk") + "/blank.html");
        settle();
        EXPECT_FALSE(panel().slowTimerRunning());
        EXPECT_EQ(panel().text(), nullptr) << "the text and the spinner go with the first page";
        EXPECT_NE(panel().strip(), nullptr);
        view->loadURL(provider->base("vk") + "/blank.html");
        settle();  // a second page changes nothing
    }
    // Fills the total up to 16 seconds in both cases: 16 more without a page, 2 more after one at
    // 14.
    advanceSeconds(16 - c.loadedAtSecond);
    EXPECT_EQ(dialogs.size(), c.noConnection ? 1u : 0u);
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION),
              c.noConnection ? std::vector<nlohmann::json>{"clickBtnClose"} : std::vector<nlohmann::json>{});
    EXPECT_EQ(panel()._webView == nullptr, c.noConnection);
    provider->setFailMode("vk", "/blank.html", fakesocial::FailMode::Off);
}

INSTANTIATE_TEST_SUITE_P(Limits, CloseWebViewPanelSlowTest,
                         ::testing::Values(SlowCase{"NoPage", 0, true}, SlowCase{"PageAt14s", 14, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// resuming is the value given to MobileApiManager::lastConnect. networkKept tells whether
// KroSocApi::network still holds "vkm" after the close or has been emptied.
struct CloseCase {
    const char* name;
    std::string type;
    std::string reason;
    bool resuming;
    bool curtainEnds;
    bool networkKept;
};

class CloseWebViewPanelCloseTest : public CloseWebViewPanelTest,
                                   public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWebViewPanelCloseTest, EachCloseTellsItsReasonAndRunsTheCallbackOnce) {
    const auto& c = GetParam();
    KroSocApi::network = "vkm";
    MobileApiManager::lastConnect = c.resuming;
    int closed = 0;
    panel().show(
        viewOf("/blank.html"), [&] { ++closed; }, c.type);
    // A close by the player takes the close button's own path, which supplies the reason itself;
    // other reasons are passed to hide() directly.
    if (c.reason == CloseWebViewPanel::CLICK_BTN_CLOSE)
        panel().closeByPlayer();
    else
        panel().hide(c.reason);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(socialData(NetworkEvent::STOP_TRANSMISSION), (std::vector<nlohmann::json>{c.reason}));
    EXPECT_EQ(curtainEnds, c.curtainEnds ? 1 : 0);
    EXPECT_EQ(KroSocApi::network, c.networkKept ? "vkm" : "");
    EXPECT_EQ(panel().parent(), nullptr);
    EXPECT_EQ(panel()._webView, nullptr);
}

// Giving up a login clears the network, and ends the curtain too unless an earlier connection is
// being resumed. A finished login leaves both alone, and closing a share ends the curtain but
// keeps the network, since the player is still logged in.
INSTANTIATE_TEST_SUITE_P(Closes, CloseWebViewPanelCloseTest,
                         ::testing::Values(CloseCase{"LoginClosedByThePlayer", "auth_connect",
                                                     "clickBtnClose", false, true, false},
                                           CloseCase{"LoginClosedWhileResuming", "auth_connect",
                                                     "clickBtnClose", true, false, false},
                                           CloseCase{"LoginFinished", "auth_connect", "", false, false, true},
                                           CloseCase{"ShareClosedByThePlayer", "notification_connect",
                                                     "clickBtnClose", false, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CloseWebViewPanelTest, ASecondShowCoversTheNewViewAlone) {
    int firstClosed = 0;
    auto first = viewOf("/blank.html");
    panel().show(first, [&] { ++firstClosed; });
    advanceSeconds(10);
    auto second = viewOf("/blank.html");
    panel().show(second, nullptr);
    // Twenty seconds have passed since the first show but ten since the second, so a timer left
    // over from the first view would have opened a dialog by now.
    advanceSeconds(10);
    EXPECT_TRUE(dialogs.empty()) << "the first view's timer went with it";
    EXPECT_EQ(panel()._webView, second);
    // A late page in the replaced view must not stop the timer that watches the new one.
    first->loadURL(provider->base("vk") + "/blank.html");
    settle();
    EXPECT_TRUE(panel().slowTimerRunning()) << "the first view's page is not the second's";
    // Being replaced is not a close: the first view's callback is not run.
    EXPECT_EQ(firstClosed, 0);
}

struct NoAnswerCase {
    const char* name;
    bool startupRunning;
};

class CloseWebViewPanelNoAnswerTest : public CloseWebViewPanelTest,
                                      public ::testing::WithParamInterface<NoAnswerCase> {};

// A login from the map raises the preloader's curtain as the start-up's screen does; the start
// removes its own screen once it goes on offline.
TEST_P(CloseWebViewPanelNoAnswerTest, ALoginWithoutAnAnswerAfterItsLoginPageEndsAsTheStartUpGuardWould) {
    const NoAnswerCase& c = GetParam();
    auto& h = MobileApiManager::hooks();
    // The connection is reported as present, so the dialog below comes from the missing answer and
    // not from a device that is offline.
    h.isInternet = [] { return true; };
    h.startupScreenUp = [] { return true; };
    h.startupRunning = [&c] { return c.startupRunning; };
    int noConnection = 0;
    h.openNoConnectionDialog = [&] { ++noConnection; };
    // The login page and its redirect still work; what hangs is the query for the player's profile
    // that follows them.
    provider->setFailMode("vk", "/method/users.get", fakesocial::FailMode::Hang);
    MobileApiManager::LogIn("vkm");
    settleUntil([] { return Config::isOnline(); });  // the login page and its redirect
    ASSERT_TRUE(Config::isOnline());
    // The login view is already gone here, so the panel's own page timer cannot be what ends this
    // login.
    ASSERT_EQ(panel()._webView, nullptr);
    // Closing the login view may already have counted a curtain end; from here on, those caused by
    // the missing answer are counted.
    curtainEnds = 0;
    // Nothing happens in the first 14 seconds and the dialog is there after 16, so the limit lies
    // between the two.
    advanceSeconds(14);
    EXPECT_EQ(noConnection, 0);
    advanceSeconds(2);
    EXPECT_EQ(noConnection, 1);
    EXPECT_EQ(socialData(NetworkEvent::LOGOUT).size(), 1u);
    // From the map the curtain has to be lifted, or it would stay over the game; during start-up
    // no such event is expected.
    EXPECT_EQ(curtainEnds > 0, !c.startupRunning);
    EXPECT_FALSE(Config::isOnline());
    provider->setFailMode("vk", "/method/users.get", fakesocial::FailMode::Off);
}

INSTANTIATE_TEST_SUITE_P(Logins, CloseWebViewPanelNoAnswerTest,
                         ::testing::Values(NoAnswerCase{"FromTheMap", false},
                                           NoAnswerCase{"AtStartUp", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nestora::test
