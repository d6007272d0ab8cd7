// The start-up chain from the start group to the root screen: the offline social start, the
// authentication, the start-up locations, the root screen and the preloader's removal.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gameplay/IngameWindow.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/PreloaderMobile.h"
#include "game/mobile/VexelMain.h"
#include "game/net/Connection.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/SharedManager.h"
#include "tests/game/mobile/StartupFixture.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {
namespace {

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class StartupRootTest : public test::StartupFixture {
protected:
    void SetUp() override {
        test::StartupFixture::SetUp();
        std::filesystem::create_directories(tmp / "client" / "assets" / "data");
        VersionGame::setContentVersion(3);
        http->respondError("http://127.0.0.1:8707/assets/mobile_assets/update.php",
                           vexel::HttpError::Connect);
        // The device has no network: the mob server is not asked and the start ends offline.
        ConnectMobServer::hooks().isInternet = [] { return false; };
        StartupHooks::instance().openDialog = [this](const std::string& key) { opened.push_back(key); };
    }
    /// Runs the chain until the log holds text (or a limit of frames).
    bool runUntil(const std::string& text, int frames = 300) {
        if (!started) {
            splash = PreloaderMobile::start(native, stage);
            started = true;
        }
        for (int i = 0; i < frames && log().find(text) == std::string::npos; ++i) step();
        return log().find(text) != std::string::npos;
    }
    std::shared_ptr<PreloaderMobile> splash;
    std::vector<std::string> opened;
    bool started = false;
};

TEST_F(StartupRootTest, TheOfflineStartReachesTheRootScreenInOrder) {
    SharedManager::init();
    SharedManager::setSettingOfflineData("firstLoad", false);  // not the first run
    ASSERT_TRUE(runUntil("Preloader remove")) << log();
    const std::string text = log();
    const char* order[] = {"First lunch assets load in ", "Auth complete",        "Start load levels",
                           "initiating GameScreen...",    "GameScreen initiated", "Preloader remove"};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(text.find(order[i - 1]), text.find(order[i])) << order[i - 1] << " / " << order[i];
    ASSERT_NE(GameScreen::getInstance(), nullptr);
    EXPECT_TRUE(GameScreen::getInstance()->hasInited());
    EXPECT_TRUE(MobileMain::current()->gameScreenUp());
    EXPECT_FALSE(MobileApiManager::lastConnect) << "cleared at the start's auth_ok";
    EXPECT_TRUE(QuestManager::instance().initialized());
    EXPECT_TRUE(vexel::StoreDirectory::instance().open("as/uinfo").get("uid")) << "the launch report ran";
    EXPECT_TRUE(Config::iam);
    EXPECT_FALSE(vexel::Lifecycle::instance().keepAwake()) << "the idle mode goes back to normal";
    EXPECT_TRUE(opened.empty()) << "no comics on a later run";

    // Not the first run: the preloader slides away and the start-up queue is built (empty here).
    ASSERT_TRUE(MobileMain::current()->preloaderVexel());
    vexel::FrameLoop::instance().advance(3500);
    EXPECT_FALSE(MobileMain::current()->preloaderVexel());
    EXPECT_TRUE(GameScreen::getInstance()->dialogStack().has_value());

    // A later "auth_ok" (another login) does not run the start again.
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::AUTH_OK);
    EXPECT_EQ(occurrences(log(), "Auth complete"), 1u);
    EXPECT_EQ(occurrences(log(), "initiating GameScreen..."), 1u);
}

TEST_F(StartupRootTest, TheLevelScreenFollowsAResizedWindow) {
    ASSERT_TRUE(runUntil("Preloader remove")) << log();
    auto level = IngameWindow::instance();
    ASSERT_DOUBLE_EQ(level->y(), 0);
    // A tall window puts the level screen lower by its extra height at the screen scale.
    struct Case {
        int width, height;
        double y;
    };
    for (const Case& c :
         {Case{720, 1280, 256 * 0.9375}, Case{1080, 1920, 896 * 1.40625}, Case{768, 1024, 0}}) {
        stage->setStageSize(c.width, c.height);
        vexel::Lifecycle::instance().setScreenSize(c.width, c.height);
        EXPECT_DOUBLE_EQ(Config::stageHeight, c.height);
        EXPECT_DOUBLE_EQ(level->y(), c.y) << c.width << "x" << c.height;
    }
    level->destroy();
}

// The level screen measures its field against the panels: they must all have laid themselves
// out for the new size, the last one to listen included, before it hears of the resize.
TEST_F(StartupRootTest, TheLevelScreenHearsOfAResizeAfterEveryScreenHas) {
    ASSERT_TRUE(runUntil("Preloader remove")) << log();
    std::vector<std::string> heard;
    auto& bus = VexelGlobalEventDispatcher::instance();
    auto level = bus.addEventListener(EngineEvents::INGAME_RESIZE,
                                      [&heard](const GameEvent&) { heard.push_back("ingameResize"); });
    auto lastScreen = bus.addEventListener(EngineEvents::STAGE_RESIZED,
                                           [&heard](const GameEvent&) { heard.push_back("stageResized"); });
    stage->setStageSize(1080, 1920);
    vexel::Lifecycle::instance().setScreenSize(1080, 1920);
    EXPECT_EQ(heard, (std::vector<std::string>{"stageResized", "ingameResize"}));
}

TEST_F(StartupRootTest, TheFirstRunOpensTheComicsAndKeepsThePreloader) {
    ASSERT_TRUE(runUntil("Preloader remove")) << log();
    EXPECT_TRUE(Config::firstLoad);
    EXPECT_EQ(opened, std::vector<std::string>{"comics"});
    EXPECT_LT(log().find("GameScreen initiated"), log().find("Preloader remove"));
    // The level screen asks for the removal when it is ready; nobody asked here.
    vexel::FrameLoop::instance().advance(5000);
    EXPECT_TRUE(MobileMain::current()->preloaderVexel());
}

TEST_F(StartupRootTest, AFailingRootScreenInitialisationIsLoggedAndTheStartGoesOn) {
    ASSERT_TRUE(runUntil("Vexel created", 5));
    // Initialised once already, so the start's own call throws in debug mode.
    GameScreen::getInstance()->init();
    Config::DEBUG_MODE = true;
    ASSERT_TRUE(runUntil("Preloader remove")) << log();
    const std::string text = log();
    EXPECT_NE(text.find("GameScreen can be initiated only once"), std::string::npos);
    EXPECT_LT(text.find("GameScreen can be initiated only once"), text.find("GameScreen initiated"));
    EXPECT_TRUE(MobileMain::current()->gameScreenUp());
}

TEST_F(StartupRootTest, TheUserUpdateOfTheServerWritesThePlayerRecord) {
    ASSERT_TRUE(runUntil("Preloader remove")) << log();
    ASSERT_TRUE(Config::iam);
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::UPDATE_USER, false,
                                                      vexel::Payload(nlohmann::json{{"money", 777}}));
    EXPECT_EQ(Config::iam->money(), 777);
    // Stored at once: a player read back from the store has it.
    User reread;
    reread.getMobileLocalData();
    EXPECT_EQ(reread.money(), 777);
}

struct LocationsCase {
    int32_t location;
    std::vector<int32_t> expected;
};

class StartLocationsTest : public ::testing::TestWithParam<LocationsCase> {};

TEST_P(StartLocationsTest, TheStartLoadsTheLocationAndItsNeighbours) {
    EXPECT_EQ(VexelMain::startLocations(GetParam().location), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Locations, StartLocationsTest,
                         ::testing::Values(LocationsCase{1, {1, 2}}, LocationsCase{2, {1, 2, 3}},
                                           LocationsCase{5, {4, 5, 6}},
                                           // The loader skips the one past the last location.
                                           LocationsCase{13, {12, 13, 14}}));

}  // namespace
}  // namespace nestora
