// The start-up chain from the splash to the content update, on the virtual clock.

#include <gtest/gtest.h>

#include <fstream>

#include "game/AssetLib.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/MobilePreloaderVexel.h"
#include "game/mobile/PreloaderMobile.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/utils/LangData.h"
#include "tests/game/mobile/StartupFixture.h"

namespace nestora {
namespace {

// Drives the start-up with virtual time and faked HTTP replies, and judges it by the requests
// sent, the log, the display stage and the events on the global bus. startChain only creates the
// splash; the application object and the root screen appear on the following step, so the tests
// step once before they use MobileMain::current(). From there the tests follow the wait for the
// address list, the content update, the first asset load, the lifecycle and Back key handling, and
// the timed removal of the preloader. Timing checks advance the clock to just before and just
// after a deadline.
constexpr const char* kList = "/nestora_mob_server/urlList.json";
// Matched as a part of the address, so the same constant finds the request whichever host it goes
// to.
constexpr const char* kVersion = "/assets/mobile_assets/update.php";

// Adds to the start-up fixture the splash and the helpers for timing requests, answering the
// address list and recording events.
class StartupChainTest : public test::StartupFixture {
protected:
    void startChain() { splash = PreloaderMobile::start(native, stage); }
    /// Steps frames until an address containing part was requested; the virtual ms it took.
    std::optional<int64_t> msUntilSent(const std::string& part, int64_t limitMs) {
        // The look comes before the step, so a request that is already out gives 0. Otherwise the
        // result is a whole number of steps, and the caller's bounds must leave room for one of
        // them.
        const int64_t begin = clock->nowMs();
        while (clock->nowMs() - begin <= limitMs) {
            if (sentTo(part)) return clock->nowMs() - begin;
            step();
        }
        return std::nullopt;
    }
    void answerList(const std::string& body) {
        // Answers the requests being held at this moment; with no list request out it does
        // nothing, so the list has to be asked for first.
        for (const auto& held : http->held())
            if (held.request.url.find(kList) != std::string::npos) {
                vexel::HttpResponse r;
                r.status = 200;
                r.body = body;
                http->reply(held.id, r);
            }
    }
    /// The name of each event of that type on the bus goes to `preloaderEvents`, in order.
    vexel::Subscription recordEvent(const std::string& type, const char* name) {
        // The caller must keep the returned subscription for as long as it wants events recorded.
        // The names land in one shared vector, so the order between different event types can be
        // compared too.
        return VexelGlobalEventDispatcher::instance().addEventListener(
            type, [this, name](const GameEvent&) { preloaderEvents.push_back(name); });
    }
    // Held here so that disposed() and parent() can still be asked after the splash has left the
    // stage.
    std::shared_ptr<PreloaderMobile> splash;
    std::vector<std::string> preloaderEvents;
};

// When the address list is answered, relative to the root screen's appearance: already done, one
// second later, or not at all.
enum class ListAnswer { BeforeTheRoot, After1s, Never };

class AddressGateTest : public StartupChainTest, public ::testing::WithParamInterface<ListAnswer> {};

// The update waits for the list, but not for ever. With the list done it starts in the root's
// first frame, with a late reply it follows within 100 ms, and without a reply it starts by itself
// about 2000 ms after the request.
TEST_P(AddressGateTest, TheContentUpdateStartsWithinTwoSecondsOfTheListRequest) {
    if (GetParam() == ListAnswer::BeforeTheRoot) {
        // The list was done before the display setup: the update starts as the root appears.
        UrlManager::init();
        answerList("{}");
        // Lets the reply reach UrlManager before the chain starts.
        step();
        ASSERT_TRUE(UrlManager::isFinished());
    }
    startChain();
    step();  // the splash's first frame makes the application object and the root
    ASSERT_NE(GameScreen::getInstance(), nullptr);
    ASSERT_TRUE(sentTo(kList));
    if (GetParam() == ListAnswer::BeforeTheRoot) {
        EXPECT_TRUE(sentTo(kVersion)) << "the update waits although the list is done";
        return;
    }
    EXPECT_FALSE(sentTo(kVersion)) << "the update must wait for the address list";
    if (GetParam() == ListAnswer::After1s) {
        // An empty result is the expected one: a whole second passes without the update's request.
        ASSERT_FALSE(msUntilSent(kVersion, 1000));
        // The address given here is the same as the built-in update folder, so the address check
        // at the end holds for the late reply as well as for no reply.
        answerList(R"({"cdn": {"prod": "127.0.0.1:8707/assets/mobile_assets/"}})");
        auto ms = msUntilSent(kVersion, 200);
        ASSERT_TRUE(ms) << "the update did not follow the list's reply";
        EXPECT_LE(*ms, 100);
    } else {
        // The limit of 2500 ms lies beyond the expected 2000, so a late start is reported with its
        // time by the bounds below instead of as no start.
        auto ms = msUntilSent(kVersion, 2500);
        ASSERT_TRUE(ms) << "the update never started without the list";
        // The count begins after the step that sent the list request, so the two seconds are
        // checked with 100 ms of tolerance on either side.
        EXPECT_GE(*ms, 1900);
        EXPECT_LE(*ms, 2100);
    }
    EXPECT_NE(log().find("Starting update manager, content version 0"), std::string::npos);
    // The update asks the built-in update folder.
    EXPECT_EQ(sentTo(kVersion)->rfind("http://127.0.0.1:8707/assets/mobile_assets/update.php", 0), 0u);
    EXPECT_EQ(http->sent().back().request.fields.front().first, "version");
}

INSTANTIATE_TEST_SUITE_P(ListTimes, AddressGateTest,
                         ::testing::Values(ListAnswer::BeforeTheRoot, ListAnswer::After1s, ListAnswer::Never),
                         [](const auto& param) {
                             // Gives each case a readable test name. The default branch stands for
                             // Never, so that every path returns a string.
                             switch (param.param) {
                                 case ListAnswer::BeforeTheRoot:
                                     return std::string("BeforeTheRoot");
                                 case ListAnswer::After1s:
                                     return std::string("After1s");
                                 default:
                                     return std::string("Never");
                             }
                         });

TEST_F(StartupChainTest, TheChainSetsTheRegistryAndShowsThePreloaderOverTheRoot) {
    startChain();
    // Start-up work is put off to the first frame, so code that runs between start() and that
    // frame must expect a null here.
    EXPECT_EQ(MobileMain::current(), nullptr) << "the application object waits for the first frame";
    step();
    ASSERT_NE(MobileMain::current(), nullptr);
    EXPECT_TRUE(Config::isMobile);
    EXPECT_TRUE(VersionGame::MOBILE);
    EXPECT_EQ(Config::mobileMain, MobileMain::current());
    EXPECT_EQ(Config::contentDir, tmp / "client" / "assets");
    EXPECT_EQ(Config::stage, native);
    EXPECT_EQ(Config::vexelStage, stage);
    EXPECT_EQ(Config::stageWidth, 768);
    EXPECT_TRUE(Config::isPortrait);
    // Fatal if short, because the lowest and the topmost child are fetched by index below: the
    // root screen at 0 and the preloader last.
    ASSERT_GE(stage->numChildren(), 2);
    EXPECT_EQ(stage->getChildAt(0).get(), GameScreen::getInstance()) << "the root screen lies beneath";
    auto preloader = MobileMain::current()->preloaderVexel();
    ASSERT_TRUE(preloader);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), preloader);
    EXPECT_TRUE(preloader->barShown() || preloader->barWidth() > 0) << "no content yet: the bar is built";
    EXPECT_FALSE(preloader->spinnerShown());
    const std::string text = log();
    EXPECT_LT(text.find("[Platform] = "), text.find("Vexel created"));
    // The splash goes one second after the preloader appeared.
    EXPECT_FALSE(splash->disposed());
    // One second plus 100 ms of margin for the frame steps.
    vexel::FrameLoop::instance().advance(1100);
    EXPECT_TRUE(splash->disposed());
    EXPECT_EQ(splash->parent(), nullptr);
}

TEST_F(StartupChainTest, AnUnsupportedDeviceGetsTheAlertAndNoUpdate) {
    // The device is described in both places before the chain starts, since the support check runs
    // during the start.
    vexel::Lifecycle::instance().setDevice({"iOS", "iPhone OS 6.1 iPhone1,2"});
    DeviceInfo::platform().manufacturer = [] { return std::string("iOS"); };
    DeviceInfo::platform().osDescription = [] { return std::string("iPhone OS 6.1 iPhone1,2"); };
    // The list is finished first. Otherwise the update would be waiting for it anyway, and its
    // absence would say nothing about the device check.
    UrlManager::init();
    answerList("{}");
    step();
    startChain();
    step();
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    const auto& alert = vexel::NativeAlert::shown()[0];
    EXPECT_EQ(alert.title, "");
    EXPECT_EQ(alert.message, "Ваше устройство не поддерживается!");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ok"});
    EXPECT_TRUE(MobileMain::current()->preloaderVexel()) << "the preloader stays behind the alert";
    // Longer than the two seconds after which the update starts even without a list, so waiting
    // cannot explain the missing request.
    vexel::FrameLoop::instance().advance(3000);
    EXPECT_FALSE(sentTo(kVersion));
    EXPECT_FALSE(MobileMain::current()->updateStarted());
    EXPECT_TRUE(vexel::FrameLoop::instance().exitRequested()) << "the alert's button ends the application";
}

TEST_F(StartupChainTest, TheReportsTitleSaysWhatWasThrown) {
    const std::vector<std::pair<vexel::UncaughtKind, std::string>> cases = {
        {vexel::UncaughtKind::Error, "Uncaught Error"},
        {vexel::UncaughtKind::ErrorEvent, "Uncaught ErrorEvent"},
        {vexel::UncaughtKind::Other, "Uncaught Undefined Error"},
    };
    for (const auto& [kind, title] : cases) {
        // Each round installs the hook again, because one installation reports only its first
        // error; without this the second and third titles would not be logged.
        PreloaderMobile::installErrorHook();
        // The title is part of the message as well, which makes each report distinct in the log
        // that the rounds share.
        vexel::reportUncaught("frame", "thrown " + title, kind);
        EXPECT_NE(log().find(title + ":\nthrown " + title), std::string::npos) << log();
    }
    // Something not derived from std::exception escaping a handler is the third kind.
    PreloaderMobile::installErrorHook();
    // An int carries no message, so the report has to use the fixed text "unknown exception".
    vexel::guarded("timer", [] { throw 42; });
    EXPECT_NE(log().find("Uncaught Undefined Error:\nunknown exception"), std::string::npos) << log();
}

TEST_F(StartupChainTest, OnlyTheFirstUncaughtErrorIsReported) {
    PreloaderMobile::installErrorHook();
    // Counts the reports in the whole log so far. The figures below are therefore running totals
    // and not the number since the last check.
    const auto reports = [this] {
        int n = 0;
        const std::string text = log();
        for (size_t at = text.find("Uncaught Error:\n"); at != std::string::npos;
             at = text.find("Uncaught Error:\n", at + 1))
            ++n;
        return n;
    };
    // An error with this number is left out and does not use up the single report: the total stays
    // 0 and the next failure is still reported.
    vexel::reportUncaught("frame", "Error #3768: the GPU is not available in the background");
    EXPECT_EQ(reports(), 0);
    vexel::reportUncaught("timer", "first failure");
    EXPECT_EQ(reports(), 1);
    EXPECT_NE(log().find("first failure"), std::string::npos);
    // Neither of these adds a report, the first because one was already made and the second for
    // its number as well.
    vexel::reportUncaught("timer", "second failure");
    vexel::reportUncaught("frame", "Error #3768 again");
    EXPECT_EQ(reports(), 1);
    // A frame handler that throws reaches the hook through the loop, and the loop goes on.
    MobileStats::resetForTests();
    // Installed anew, so one more report is possible and the total can go from 1 to 2.
    PreloaderMobile::installErrorHook();
    int after = 0;
    // Throws on both steps below but is reported once. The counter registered after it reaches 2,
    // which shows that a throwing handler neither stops the later handlers of its frame nor gets
    // the loop to end.
    auto thrower = vexel::FrameLoop::instance().addFrameHandler(
        [](double) { throw std::runtime_error("from a frame"); });
    auto counter = vexel::FrameLoop::instance().addFrameHandler([&](double) { ++after; });
    step();
    step();
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(after, 2);
}

TEST_F(StartupChainTest, DeactivationWritesTheLogAndFlushesTheStores) {
    startChain();
    step();
    // Called by hand, because the chain has run for only one frame here. Without the registration
    // a deactivation just saves the log, as the next test shows.
    MobileMain::current()->registerLifecycleHandlers();
    // Put into an open store without an explicit flush, so the file read below can only have come
    // from the deactivation.
    vexel::StoreDirectory::instance().open("vintor").set("dataUser", nlohmann::json{{"level", 3}});
    vexel::Lifecycle::instance().notifyDeactivate();
    const auto logFile = tmp / "documents" / "NestoraLog.txt";
    ASSERT_TRUE(std::filesystem::exists(logFile));
    std::ifstream in(logFile);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(written.find("Vexel created"), std::string::npos);
    // The log is saved before the deactivation's own line is written.
    EXPECT_EQ(written.find("[GAME DEACTIVE]"), std::string::npos);
    EXPECT_NE(log().find("[GAME DEACTIVE]"), std::string::npos);
    std::ifstream store(tmp / "client" / "stores" / "vintor.json");
    ASSERT_TRUE(store) << "the stores were not flushed";
    EXPECT_EQ(nlohmann::json::parse(store)["dataUser"]["level"], 3);
    EXPECT_FALSE(MobileStats::timerRunning());
    // Whole seconds, rounded down: an epoch time of 1500 ms would be stored as 1. The virtual
    // clock stands still between the notification and this check, so the values can be compared
    // exactly.
    EXPECT_EQ(Config::timeDeactivation, int32_t(clock->epochMs() / 1000));
    vexel::Lifecycle::instance().notifyActivate();
    EXPECT_TRUE(MobileStats::timerRunning());
    EXPECT_NE(log().find("[GAME ACTIVE]"), std::string::npos);
}

// The counterpart of the test above without registerLifecycleHandlers: the log file is written,
// but the statistics timer keeps running and no deactivation line appears.
TEST_F(StartupChainTest, BeforeTheRootScreenIsUpDeactivationOnlySavesTheLog) {
    startChain();
    step();
    vexel::Lifecycle::instance().notifyDeactivate();
    EXPECT_TRUE(std::filesystem::exists(tmp / "documents" / "NestoraLog.txt"));
    EXPECT_TRUE(MobileStats::timerRunning());
    EXPECT_EQ(log().find("[GAME DEACTIVE]"), std::string::npos);
}

// One state of the screen when Back is pressed. The conditions stand in the order in which the key
// considers them.
struct BackCase {
    const char* name;
    bool tutorial;
    bool settings;
    // Number of open windows reported to the key handler; above 0, the last dialog is closed.
    int windows;
    // Number of windows waiting in the queue; it matters only when no window is open.
    int queued;
    // An empty string means that the key is swallowed without an action.
    const char* expected;  // what the key did
};

class BackKeyTest : public StartupChainTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, TheBackKeyTakesTheFirstThatApplies) {
    const BackCase c = GetParam();
    startChain();
    step();
    // Connects the main object to the lifecycle; the key press below is handled through it.
    MobileMain::current()->registerLifecycleHandlers();
    std::vector<std::string> done;
    // The replaced hooks report the case's state and note the action taken. They refer to locals
    // of this test, so the key must be sent before the test returns.
    auto& h = StartupHooks::instance();
    h.tutorialShown = [&] { return c.tutorial; };
    h.settingsPanelShown = [&] { return c.settings; };
    h.countWindows = [&] { return c.windows; };
    h.closeLastDialog = [&] { done.push_back("closeLast"); };
    h.countQueuedWindows = [&] { return c.queued; };
    h.hideQueuedWindow = [&] { done.push_back("hideQueued"); };
    h.openDialog = [&](const std::string& key) { done.push_back("open " + key); };
    auto seteng = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CLOSE_SETENG, [&](const GameEvent&) { done.push_back("closeSeteng"); });
    EXPECT_TRUE(vexel::Lifecycle::instance().notifyBackKey()) << "the system must never act on Back";
    // The whole list is compared, so a second action after the right one fails as well. In the
    // "settings" case a window is open and another is queued, yet "closeSeteng" must stand alone.
    EXPECT_EQ(done, c.expected[0] ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
    EXPECT_NE(log().find("[Key down Back]"), std::string::npos);
}

// Each row switches off the condition that decided the row before it and leaves later ones on,
// which proves the order: tutorial, settings, open window, queued window, and the quit dialog when
// nothing else applies.
INSTANTIATE_TEST_SUITE_P(Order, BackKeyTest,
                         ::testing::Values(BackCase{"tutorial", true, true, 1, 1, ""},
                                           BackCase{"settings", false, true, 1, 1, "closeSeteng"},
                                           BackCase{"dialog", false, false, 1, 1, "closeLast"},
                                           BackCase{"queued", false, false, 0, 2, "hideQueued"},
                                           BackCase{"nothing", false, false, 0, 0, "open SHOW_QUIT"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The parameter is the time in ms between the preloader's first frame and the removal request.
class PreloaderRemovalTest : public StartupChainTest, public ::testing::WithParamInterface<int> {};

// Counted from the request, the slide-out begins at 1300 ms and takes 800, so it ends at 2100. The
// test looks at 1250 (still waiting), 1350 (sliding) and 2250 (gone, with both events sent in
// order).
TEST_P(PreloaderRemovalTest, TheSlideOutStarts1300MsAfterTheRequestAndEndsWithBothEvents) {
    const int askedAfterMs = GetParam();
    startChain();
    step();
    MobileMain& main = *MobileMain::current();
    ASSERT_TRUE(main.preloaderVexel());
    const std::vector<std::string>& events = preloaderEvents;
    auto a = recordEvent(EngineEvents::REMOVE_PRELOADER, "remove");
    auto b = recordEvent(EngineEvents::PRELOADER_REMOVED, "removed");
    vexel::FrameLoop::instance().advance(askedAfterMs);
    main.removePreloader();
    vexel::FrameLoop::instance().advance(1250);
    EXPECT_FALSE(main.isRemove()) << "the slide-out began before 1300 ms";
    vexel::FrameLoop::instance().advance(100);
    EXPECT_TRUE(main.isRemove()) << "the slide-out did not begin 1300 ms after the request";
    // Must not start the wait or the slide again; if it did, the events would not be complete 900
    // ms later.
    main.removePreloader();  // asked again during the slide-out: ignored
    EXPECT_TRUE(events.empty());
    vexel::FrameLoop::instance().advance(900);
    EXPECT_EQ(events, (std::vector<std::string>{"remove", "removed"}));
    EXPECT_FALSE(main.preloaderVexel());
    EXPECT_FALSE(main.isRemove());
    // The first removal has already cleared the preloader, so this call has to cope with there
    // being none.
    main.removePreloader();  // without a preloader: nothing
}

// An early and a late request, to show that the 1300 ms run from the request and not from the
// moment the preloader appeared.
INSTANTIATE_TEST_SUITE_P(Early, PreloaderRemovalTest, ::testing::Values(200, 5000));

// Where in the earlier removal the cover is asked for again.
struct CoverAgainCase {
    const char* name;
    int askedAgainMs;  // after the earlier removal request (it waits 1300 ms, then slides 800)
};

class PreloaderAskedAgainTest : public StartupChainTest,
                                public ::testing::WithParamInterface<CoverAgainCase> {};

// A level asks for the cover while the start-up's removal still waits or slides out: the cover
// stays until the level's own removal, which then ends with "removePreloader" (the level begins
// its play on it).
TEST_P(PreloaderAskedAgainTest, TheCoverStaysUntilTheLaterRequestsOwnRemoval) {
    startChain();
    step();
    MobileMain& main = *MobileMain::current();
    ASSERT_TRUE(main.preloaderVexel());
    const std::vector<std::string>& events = preloaderEvents;
    auto a = recordEvent(EngineEvents::REMOVE_PRELOADER, "remove");
    auto b = recordEvent(EngineEvents::SHOW_PRELOADER, "show");
    auto& loop = vexel::FrameLoop::instance();
    loop.advance(5000);
    main.removePreloader();
    loop.advance(GetParam().askedAgainMs);
    main.showPreloader({{"type", "ingame"}});  // as on "additionalAssetsLoadStart"
    // This brings the time since the earlier request to 3200 or 4700 ms, both past the 2100 at
    // which it would have removed the cover.
    loop.advance(3000);                        // long past the end of the earlier removal
    EXPECT_EQ(events, std::vector<std::string>{"show"}) << "the cover went before the level asked";
    ASSERT_TRUE(main.preloaderVexel());
    EXPECT_FALSE(main.isRemove());
    // Matters most for the "slidingOut" case, where the cover had already moved and has to be put
    // back.
    EXPECT_DOUBLE_EQ(main.preloaderVexel()->x(), 0) << "the cover is back in place";
    main.removePreloader();  // the level's own, as on "additionalAssetsLoadEnd"
    // The wait and the slide together take 2100 ms; the extra 100 allow for the frame steps.
    loop.advance(1300 + 900);
    // A single "remove" shows that the earlier request was dropped and not merely delayed.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "remove"}));
    EXPECT_FALSE(main.preloaderVexel());
}

INSTANTIATE_TEST_SUITE_P(EarlierRemoval, PreloaderAskedAgainTest,
                         ::testing::Values(CoverAgainCase{"waiting", 200},
                                           CoverAgainCase{"slidingOut", 1700}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartupChainTest, ARemovalStillWaitingGoesWithTheMainObject) {
    // The run ends while the removal waits out the preloader's minimum time: the delay must not
    // outlive the main object (it would be leaked at exit, which the sanitiser reports).
    startChain();
    step();
    MobileMain::current()->removePreloader();
    // Called with the 1300 ms delay still pending, so the shutdown itself has to release it.
    MobileMain::shutdown();
    std::vector<std::string> events;
    auto sub = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::REMOVE_PRELOADER, [&](const GameEvent&) { events.push_back("remove"); });
    vexel::FrameLoop::instance().advance(1250);  // short of the delay: it is still pending at the end
    EXPECT_TRUE(events.empty());
}

struct VersionCase {
    const char* name;
    const char* minimum;  // the server's lowest accepted application version (ours is 1.4.2)
    // Whether the start goes on to the social login; if not, the force-update dialog is expected
    // instead.
    bool socialStart;
};

class FirstAssetLoadTest : public StartupChainTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FirstAssetLoadTest, AfterTheUpdateTheStartGroupLoadsThenTheGateOrTheForceUpdateDialog) {
    const VersionCase c = GetParam();
    // A content folder and a version above 0 make the client look installed, which lets the start
    // continue after the failed update.
    std::filesystem::create_directories(tmp / "client" / "assets" / "data");
    VersionGame::setContentVersion(3);
    VersionGame::setValidAppVersion(c.minimum);
    // With content installed a failed update goes on with what is there.
    http->respondError("http://127.0.0.1:8707/assets/mobile_assets/update.php", vexel::HttpError::Connect);
    std::vector<std::string> opened;
    StartupHooks::instance().openDialog = [&](const std::string& key) { opened.push_back(key); };
    startChain();
    // Stops at the log line or after 200 frames, so a start that hangs fails at the check below
    // with the log printed instead of looping for ever.
    for (int i = 0; i < 200 && log().find("First lunch assets load in ") == std::string::npos; ++i) step();
    const std::string text = log();
    ASSERT_NE(text.find("First lunch assets load in "), std::string::npos) << text;
    EXPECT_LT(text.find("Starting update manager, content version 3"), text.find("Start load assets"));
    EXPECT_TRUE(AssetLib::isAssetsLoaded);
    EXPECT_TRUE(AssetLib::assets);
    // The fonts' table and the language came up with the start group in either case.
    EXPECT_TRUE(LangData::currentLang());
    EXPECT_NE(text.find("[LangData.load]"), std::string::npos);
    if (c.socialStart) {
        // The count is 2 when the version is accepted and stays at 1 when it is not. The dialog
        // and the social connection are checked alongside it, since exactly one of them must
        // happen.
        EXPECT_EQ(MobileMain::current()->countInitQuest(), 2);
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(MobileApiManager::lastConnect) << "the social start did not begin";
    } else {
        EXPECT_EQ(MobileMain::current()->countInitQuest(), 1) << "the gate must not open below the minimum";
        EXPECT_EQ(opened, std::vector<std::string>{"menuForceUpdate"});
        EXPECT_FALSE(MobileApiManager::lastConnect) << "no social start below the minimum version";
    }
}

// The minimum is inclusive: 1.4.2 is accepted against 1.4.2 and refused against 1.4.3. An empty
// minimum sets no limit.
INSTANTIATE_TEST_SUITE_P(Versions, FirstAssetLoadTest,
                         ::testing::Values(VersionCase{"current", "1.4.2", true},
                                           VersionCase{"older", "1.4.3", false},
                                           VersionCase{"none", "", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace nestora
