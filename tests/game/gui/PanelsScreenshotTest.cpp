/*
 * Draws real panels, backgrounds and dialogs into a headless window and probes single pixels of
 * the resulting picture. SetUp opens the window, loads the built assets to the end and then points
 * the screen hooks at them; without a renderer the tests are skipped. A test puts its nodes on the
 * stage, advances the loop so that they settle, and calls shoot(), which writes an image file and
 * hands back the pixels. Flat backdrop colours serve as the reference: a pixel that still has the
 * backdrop's colour shows that nothing was drawn there. The hooks, the asset manager and the
 * layout flags are globals that these steps share.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/AssetLib.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/User.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/Bg/AllBg.h"
#include "game/gui/dialogs/MenuAskFriends.h"
#include "game/gui/dialogs/elements/FriendIconForAsk.h"
#include "game/gui/dialogs/elements/ScoreBarPanel.h"
#include "game/gui/dialogs/elements/SplahStarFx.h"
#include "game/gui/dialogs/panels/LifePanel.h"
#include "game/gui/dialogs/panels/MapGamecenter.h"
#include "game/gui/dialogs/panels/MoneyPanel.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/gui/LoopScreenFixture.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/StageShot.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/platform/sdl/RenderTarget.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/text/VectorText.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {
namespace {

namespace fs = std::filesystem;

// Screenshots of the map's indicator panels and of the first location's level background,
// drawn from the built content into build/<preset>/screenshots/.
class PanelsScreenshotTest : public LoopScreenFixture {
protected:
    // The window comes before the assets, so a machine that cannot draw skips before the costly
    // loading starts.
    void SetUp() override {
        LoopScreenFixture::SetUp();
        std::string why;
        window = openHeadlessWindow(768, 1024, why);
        // The skip returns from SetUp and the test body does not run, but TearDown still does, so
        // it has to cope with a null window and with hooks that were not yet replaced.
        if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
        out = fs::path(NESTORA_BINARY_DIR) / "screenshots";
        fs::create_directories(out);
        const fs::path assets = fs::path(NESTORA_BINARY_DIR) / "assets";
        AssetLib::reset();
        Config::assetScaleFactor = 1;
        // The manager's scale of 1.0 goes with the scale factor of 1 set above and with the SD
        // folders queued below; the three have to change together.
        AssetLib::assets = std::make_shared<vexel::AssetManager>(1.0);
        for (const char* folder :
             {"font/SD", "textures/SD/gui_mob", "textures/SD/ingame", "textures/SD/map/locations/location_1",
              "anim_mob/gui", "anim_mob/ingame", "anim_mob/map/locations/location_1"})
            AssetLib::assets->enqueue(assets / folder);
        AssetLib::assets->loadQueue(nullptr);
        // Each step() does a part of the queue and returns false when nothing is left. The empty
        // loop therefore makes the loading synchronous, and the lookups further down find their
        // textures.
        while (AssetLib::assets->step()) {
        }
        std::ifstream styles(assets / "font/FONTS_MOB.json");
        // A missing styles file stops SetUp here, before the parser is given a stream with nothing
        // to read.
        ASSERT_TRUE(styles);
        AssetLib::assets->addObject("FONTS_MOB", std::make_shared<Json>(Json::parse(styles)));
        AssetLib::updateAtlasCounts();
        // Marks location 1 as loaded, in step with the location_1 folders queued above. The list
        // belongs to a singleton that outlives the test, which is why TearDown empties it.
        AssetLoader::instance().locationsLodedList = {1};
        // The asset library behind every lookup; the texts and the sounds stay the fixture's.
        auto langGet = ScreenSources::get().langGet;
        // Both hooks are copied by value before the reset, because get() is asked again afterwards
        // and would no longer hand out the fixture's versions.
        auto playSound = ScreenSources::get().playSound;
        ScreenSources::reset();
        ScreenSources::get().langGet = langGet;
        ScreenSources::get().playSound = playSound;
        // Deferred calls go to the fixture's own queue, so they run under the control of the
        // test's loop. The lambda holds a bare pointer to the fixture and must not be called after
        // it is gone.
        ScreenSources::get().addSingleExecFunc = [this](std::function<void()> fn) {
            frameQueue.push_back(std::move(fn));
        };
        // Only grass tiles are built here. The name is cut at the first "__", so "TEXTURE1__3"
        // gives "TEXTURE1"; a name without the separator is compared whole, since substr then runs
        // to the end. Other names give null.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            if (name.substr(0, name.find("__")) != "TEXTURE1") return nullptr;
            auto tile = std::make_shared<vexel::DisplayGroup>();
            tile->addChild(AssetLib::createGrassTile(1));
            return tile;
        };
        FontManager::init();
        // A bare "{0}" lets the counters show their number with no words around it.
        texts = {{"TEXT_LIVES", "Жизни"},
                 {"TEXT_LIVE_COUNTER", "{0}"},
                 {"TEXT_MAX", "Макс."},
                 {"TEXT_MONEY", "{0}"}};
    }

    // The base class is torn down while the window still exists, and the window is released last.
    // After a skipped SetUp it is already null and the release does nothing.
    void TearDown() override {
        AssetLoader::instance().locationsLodedList.clear();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        LoopScreenFixture::TearDown();
        window.reset();
    }

    // Saves the picture for a person to look at and returns the same shot for the pixel checks. An
    // empty buffer means failure, so callers assert on it before they read a pixel.
    vexel::PixelBuffer shoot(const std::string& file) {
        return test::shootStage(*window, *stage, out / file);
    }

    static std::array<int, 3> rgb(const vexel::PixelBuffer& p, int x, int y) { return test::rgbAt(p, x, y); }
    // The colour is written as 0xRRGGBB. The default tolerance of 12 absorbs small rendering
    // differences; callers narrow it for flat colours and widen it for shaded art.
    static bool near(std::array<int, 3> c, uint32_t hex, int tolerance = 12) {
        return test::nearColour(c, hex, tolerance);
    }

    std::unique_ptr<vexel::Window> window;
    fs::path out;
};

TEST_F(PanelsScreenshotTest, IndicatorPanelsOnTheMap) {
    auto& me = player(5);
    me.my_time = 4 * 60 + 7;
    me.setMoney(1234567);
    // Added first, so it lies behind the panels. Its blue is the "nothing drawn here" colour of
    // the checks below.
    stage->addChild(std::make_shared<vexel::ColorQuad>(768, 1024, 0x6EC3EC));
    auto lives = std::make_shared<LifePanel>();
    lives->setPosition(140, 70);
    onStage(lives);
    auto money = std::make_shared<MoneyPanel>();
    money->setPosition(390, 70);
    onStage(money);
    auto leaderboard = std::make_shared<MapGamecenter>();
    leaderboard->setPosition(650, 70);
    onStage(leaderboard);
    auto splash = std::make_shared<SplahStarFx>("Booster");
    splash->setPosition(384, 420);
    onStage(splash);
    loopFrames(12);
    // The life panel has to be at rest before the shot, or the probed pixels would depend on the
    // animation's current frame.
    ASSERT_FALSE(lives->isPlaying());
    auto pixels = shoot("map_panels.png");
    ASSERT_FALSE(pixels.empty());
    // Proves that the backdrop itself was rendered. Without it, a picture of one wrong colour
    // would satisfy the negative checks that follow.
    EXPECT_TRUE(near(rgb(pixels, 5, 5), 0x6EC3EC, 3));
    // The wooden plates of both panels, the heart, the add button, the leaderboard button.
    EXPECT_FALSE(near(rgb(pixels, 140 + 40, 70 + 30), 0x6EC3EC));
    EXPECT_TRUE(near(rgb(pixels, 140 - 95, 70 - 8), 0xE8644A, 60));  // the red heart beside the count
    EXPECT_FALSE(near(rgb(pixels, 390 + 90, 70), 0x6EC3EC));
    EXPECT_FALSE(near(rgb(pixels, 650, 70), 0x6EC3EC));
    // The glow behind an item: warm light around the splash's centre.
    auto glow = rgb(pixels, 384, 420);
    // The backdrop's red channel is 0x6E, or 110, so the glow has to lift it above 150. Blue
    // backdrop alone cannot pass.
    EXPECT_GT(glow[0], 0x6E + 40);
    EXPECT_EQ(lives->part("TEXT_LIVE_COUNTER")->visible(), true);
}

TEST_F(PanelsScreenshotTest, FirstLocationBackgroundWithItsWalkers) {
    auto bg = std::make_shared<AllBg>(AllBg::keyFor(1));
    onStage(bg);
    loopFrames(2);
    ASSERT_TRUE(bg->walkers());
    // The time is simulated by the loop, so the walker's position follows from the number of
    // seconds and not from the speed of the machine.
    loopSeconds(22);  // the lizard is half-way across
    auto pixels = shoot("level_background_1.png");
    ASSERT_FALSE(pixels.empty());
    // Grass everywhere the tiles reach, edge to edge.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {765, 2}, {2, 1021}, {765, 1021}, {384, 512}})
        EXPECT_TRUE(near(rgb(pixels, x, y), 0xB7DB7A, 30)) << x << "," << y;
    auto varan = bg->part("VARAN4");
    ASSERT_TRUE(varan);
    // A range instead of an exact position: it rules out a walker that has not started or has
    // already crossed, and leaves room for the rounding of frames.
    EXPECT_GT(varan->x(), 150);
    EXPECT_LT(varan->x(), 678);
    // The bird waits at the left point, drawn over the grass.
    auto bird = bg->part("BIRD_PAVLIN_2");
    ASSERT_TRUE(bird);
    // The bird sits inside nested groups, so its origin is converted to stage coordinates, which
    // are also the coordinates used to read the picture.
    auto at = bird->localToGlobal({0, 0});
    int drawn = 0;
    // Nine samples run down a vertical line, from 30 above the bird's origin to 10 below it. At
    // least three must differ from the grass, which tolerates gaps in the bird's outline.
    for (int dy = -30; dy <= 10; dy += 5)
        if (!near(rgb(pixels, static_cast<int>(at.x), static_cast<int>(at.y) + dy), 0xB7DB7A, 30)) ++drawn;
    EXPECT_GT(drawn, 2);
}

TEST_F(PanelsScreenshotTest, EveryLocationsBackgroundCoversTheScreen) {
    const fs::path assets = fs::path(NESTORA_BINARY_DIR) / "assets";
    // Location 1 is already in the manager from SetUp, so the queue starts at 2.
    for (int n = 2; n <= 13; ++n) {
        const std::string folder = "location_" + std::to_string(n);
        AssetLib::assets->enqueue(assets / "textures/SD/map/locations" / folder);
        AssetLib::assets->enqueue(assets / "anim_mob/map/locations" / folder);
    }
    AssetLib::assets->loadQueue(nullptr);
    while (AssetLib::assets->step()) {
    }
    // Has to name the same locations as the folders loaded so far, 1 to 13, since the loop below
    // asks for a background of each.
    AssetLoader::instance().locationsLodedList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // Magenta stands far from the colours of the landscape, so a gap in a background cannot be
    // mistaken for its art. It is added first and stays behind all thirteen.
    auto sky = std::make_shared<vexel::ColorQuad>(768, 1024, 0xFF00FF);
    stage->addChild(sky);
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        auto bg = onStage(std::make_shared<AllBg>(AllBg::keyFor(n)));
        loopFrames(2);
        EXPECT_EQ(bg->staticLayer()->numChildren(), 25);  // twelve tiles, thirteen decorations
        auto pixels = shoot("level_background_" + std::to_string(n) + ".png");
        // A fatal failure here ends the whole test, so the remaining locations are not drawn.
        ASSERT_FALSE(pixels.empty());
        // Not one pixel of the magenta behind shows through.
        int holes = 0;
        // Samples a grid with a step of 7 in both directions: 147 rows of 110 points, 16170 in
        // all. Each hit adds one, because near() returns a bool.
        for (int y = 0; y < 1024; y += 7)
            for (int x = 0; x < 768; x += 7) holes += near(rgb(pixels, x, y), 0xFF00FF, 8);
        EXPECT_EQ(holes, 0);
        // The next background must stand alone over the magenta; if this one stayed, it would
        // cover the other's holes.
        bg->removeFromParent();
    }
}

// The social panel of the phone layouts, which no shipped screen places: its plate, the photo
// track, the friend's photo at 2500 of [3000, 2000, 1000] and the player's at the start.
TEST_F(PanelsScreenshotTest, SocialScorePanel) {
    // Replaces SetUp's grass-only hook, which would answer null for the names this panel asks for.
    ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string& state) {
        return ElementsCreator::get(name, state);
    };
    texts["TEXT_LEVEL"] = "Уровень {0}";
    auto& me = player(5);
    me.setLastLocaton(1);
    me.setLastLevl(4);
    // The score belongs to location 1, level 4, the same pair the player was just given, and its
    // user id matches the network id of the friend below. A mismatch in either would leave the
    // score without a level or a face.
    me.friend_score = {{{"user_id", "77"}, {"loc", 1}, {"level", 4}, {"score", 2500}}};
    SocApiUser anya;
    anya.network_id = "77";
    anya.first_name = "Аня";
    FriendsAllList::setAllFriends({anya});
    auto field = Field::create();
    // The level's star points are listed from the highest down and are in place before the panel
    // is built.
    field->setLevelInfo(
        LevelInfo::create({{"type", "pink"}, {"height", 9}, {"starPoints", {3000, 2000, 1000}}}));
    stage->addChild(std::make_shared<vexel::ColorQuad>(768, 1024, 0x6EC3EC));
    auto panel = std::make_shared<ScoreBarPanel>();
    panel->setPosition(384, 400);
    onStage(panel);
    loopFrames(12);
    auto pixels = shoot("social_score_panel.png");
    ASSERT_FALSE(pixels.empty());
    // Fatal, because the photo is dereferenced a few lines below.
    ASSERT_TRUE(panel->friendPhoto());
    EXPECT_FALSE(near(rgb(pixels, 384 - 130, 400 + 50), 0x6EC3EC)) << "the plate";
    // The probe at x = 194 is 60 further left than the one above. Together they show that the
    // plate is drawn and also that it ends.
    EXPECT_TRUE(near(rgb(pixels, 384 - 190, 400), 0x6EC3EC, 3)) << "nothing left of the plate";
    const auto friendAt = panel->friendPhoto()->localToGlobal({0, 0});
    // 400 is the panel's own y, so the photo's origin is expected at 337.8, that is 62.2 above the
    // panel's.
    EXPECT_NEAR(friendAt.y, 400 - 62.2, 1e-6);
    EXPECT_FALSE(near(rgb(pixels, static_cast<int>(friendAt.x), static_cast<int>(friendAt.y)), 0xE6F4FC, 20))
        << "the friend's photo is drawn over the plate";
}

// The browser layout's ask-friends dialog with 13 playing friends, one of them locked: the
// plate, the tabs, the slots with their check boxes and lock, the scroll widgets.
TEST_F(PanelsScreenshotTest, AskFriendsDialogOfTheBrowserLayout) {
    ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string& state) {
        return ElementsCreator::get(name, state);
    };
    // A global switch between layouts, set before the dialog is constructed.
    Config::isSocialGUI = true;
    texts["TEXT_THESE_FRIENDS"] = "Попросите друзей";
    texts["TEXT_SELECT_ALL"] = "Выбрать всех";
    texts["TEXT_ASK_FRIENDS_2"] = "Попросить";
    texts["TEXT_TAB_IN_GAME"] = "В игре";
    texts["TEXT_TAB_NETWORK"] = "Пригласить";
    std::vector<SocApiUser> friends;
    // Gives the ids 301 to 313, with the two names alternating. The one locked below, 302, comes
    // from i = 1.
    for (int i = 0; i < 13; ++i) {
        SocApiUser user(std::to_string(301 + i), i % 2 ? "Аня" : "Пётр", "");
        friends.push_back(user);
        // The same id goes into the list of playing friends and, through the vector, into the list
        // of all friends; the two have to agree.
        FriendsAppList::appFriends.push_back(user.network_id);
    }
    FriendsAllList::setAllFriends(friends);
    // The lock is made for the same request type that the dialog is opened with.
    FriendsLock::addToLock("302", RequestType::ASK_LIFE);
    stage->addChild(std::make_shared<vexel::ColorQuad>(768, 1024, 0x6EC3EC));
    auto dialog = std::make_shared<MenuAskFriends>(RequestType::ASK_LIFE, nullptr);
    onStage(dialog);
    dialog->start();
    loopFrames(14);
    auto pixels = shoot("ask_friends_browser.png");
    // Switched back before the first assertion, so that a fatal failure cannot leave the browser
    // layout on for later code.
    Config::isSocialGUI = false;
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(dialog->showGUIScroll());
    // The probe lies 60 below the slot's origin, where its frame is expected to have replaced the
    // blue backdrop.
    const auto slot = dialog->slotIcon(1)->localToGlobal({0, 0});
    EXPECT_FALSE(near(rgb(pixels, static_cast<int>(slot.x), static_cast<int>(slot.y) + 60), 0x6EC3EC))
        << "the first slot's frame is drawn";
    // The knob is told from the plate by colour: finding the plate's pale blue at the knob's
    // origin would mean that no knob was drawn there.
    const auto knob = dialog->part(MenuAskFriends::KNOB)->localToGlobal({0, 0});
    EXPECT_FALSE(near(rgb(pixels, static_cast<int>(knob.x), static_cast<int>(knob.y)), 0x9FCBEA, 20))
        << "the knob stands on the plate";
}

}  // namespace
}  // namespace nestora::test
