// The level start dialog in a landscape window, as a player meets it against a local server:
// its Play button clear of the amulet carousel, every part inside the window, and the booster
// strip showing its buttons, the first of which opens the booster shop; for a new player and for
// one whose content was installed in a portrait window; the big shop and the egg shop, whose
// titles and cards lie inside the window; and in a 4:3 window the won, start and failed dialogs
// and the egg shop, clear of the window's edges and of each other's parts; the wheel of fortune
// and the no-lives dialog with their titles and buttons inside the window; level 1's tutorial
// hand over the field and the field border's slots (the cloud, the row indicator, the row
// timer) beside it, inside the window; the first tips of levels 1 to 4 off the field and the
// score panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "tests/e2e/Bounds.h"
#include "tests/e2e/ClientRun.h"
#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::boundsIn;
using nestora::test::Box;
using nestora::test::ClientRun;
using nestora::test::inside;
using nestora::test::insideBy;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::overlap;
using nestora::test::readFile;
using nestora::test::runScript;
using nestora::test::TempDir;

class LandscapeE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    /// Runs `script` (text) as the player of `data` on device `device` in a window of `size`.
    ClientRun play(const std::string& script, const std::string& size, const std::string& device) {
        return runScript(data, server, script, "--seed 5 --size " + size + " --device-id " + device).run;
    }
    ClientRun playStartDialog(const std::string& device) {
        return play(keptScript("landscape-start-dialog.txt", {{"@OUT@", dir.path().string()}}), "1280x720",
                    device);
    }
    std::string log() const { return readFile(data / "documents" / "HeadlessLog.txt"); }

    /// The start dialog as the kept script measured it: Play clear of the amulet carousel, the
    /// parts inside the window, five strip buttons that carry their pictures.
    void expectStartDialogLaidOut() const {
        EXPECT_TRUE(fs::exists(dir / "start-dialog.png"));
        const auto bounds = boundsIn(log());
        const Box window{0, 0, 1280, 720};
        for (const char* name :
             {"BTN_PINK", "AMULETH_PANEL", "NETWORK_CONNECTION_V", "MENU_BOOSTER_PANEL_BODY"}) {
            ASSERT_TRUE(bounds.count(name)) << name << "\n" << log();
            EXPECT_TRUE(inside(bounds.at(name), window)) << name << " " << bounds.at(name);
        }
        // The carousel once rose over the Play button in landscape.
        EXPECT_FALSE(overlap(bounds.at("BTN_PINK"), bounds.at("AMULETH_PANEL")))
            << bounds.at("BTN_PINK") << " / " << bounds.at("AMULETH_PANEL");
        // A button without its booster's picture measures only its count label (about 28 x 18).
        const Box strip = bounds.at("MENU_BOOSTER_PANEL_BODY");
        for (int n = 1; n <= 5; ++n) {
            const std::string name = "BTN_GUI_BUSTER__" + std::to_string(n);
            ASSERT_TRUE(bounds.count(name)) << name;
            const Box button = bounds.at(name);
            EXPECT_GT(button.height, strip.height / 2) << name << " " << button;
            EXPECT_GT(button.width, strip.height / 2) << name << " " << button;
            EXPECT_TRUE(inside(button, strip)) << name << " " << button << " in " << strip;
        }
        // The booster shop the first button opened: its title once touched the window's top.
        const auto shop = boundsIn(log(), log().find("[bounds] MENU_BUY_BUSTER_BODY "));
        for (const char* name : {"MENU_BUY_BUSTER_BODY", "JEL_TITLE_SUBSTRATE", "BTN_CLOSE_BODY"}) {
            ASSERT_TRUE(shop.count(name)) << name << "\n" << log();
            EXPECT_TRUE(insideBy(shop.at(name), window, 4)) << name << " " << shop.at(name);
        }
    }

    TempDir dir;
    LocalServer server{dir};
    fs::path data = dir / "player";
};

TEST_F(LandscapeE2E, TheStartDialogShowsPlayClearOfTheAmuletsAndABoosterStripWithButtons) {
    const ClientRun first = play(keptScript("won-level-one.txt"), "1280x720", "e2e-landscape");
    ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
    // The won dialog: its offline marker, once below the window, in it; the continue button,
    // alone offline, in the middle of the body.
    const auto won = boundsIn(log());
    for (const char* name : {"MENU_WON_BODY", "BTN_BLUE", "NETWORK_CONNECTION_V"}) {
        ASSERT_TRUE(won.count(name)) << name << "\n" << log();
        EXPECT_TRUE(inside(won.at(name), Box{0, 0, 1280, 720})) << name << " " << won.at(name);
    }
    const Box body = won.at("MENU_WON_BODY"), button = won.at("BTN_BLUE");
    EXPECT_NEAR(button.x + button.width / 2, body.x + body.width / 2, 2) << button << " in " << body;
    EXPECT_FALSE(overlap(won.at("NETWORK_CONNECTION_V"), body)) << won.at("NETWORK_CONNECTION_V");
    const ClientRun run = playStartDialog("e2e-landscape");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
    expectStartDialogLaidOut();
}

/// The egg shop as a kept script measured it: the first pack's ribbon under the title (it once
/// reached into it), the packs inside the body, apart and above the close button.
void expectEggShopLaidOut(const std::map<std::string, Box>& egg, const std::string& log) {
    for (const char* name : {"MENU_ADD_COINS_BODY", "JEL_TITLE_SUBSTRATE", "LUCHEE_PLASHKA", "BTN_PINK"})
        ASSERT_TRUE(egg.count(name)) << name << "\n" << log;
    EXPECT_GE(egg.at("LUCHEE_PLASHKA").y, egg.at("JEL_TITLE_SUBSTRATE").bottom())
        << egg.at("LUCHEE_PLASHKA") << " under " << egg.at("JEL_TITLE_SUBSTRATE");
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "SHOP_BTN__" + std::to_string(k);
        ASSERT_TRUE(egg.count(name)) << name;
        EXPECT_TRUE(inside(egg.at(name), egg.at("MENU_ADD_COINS_BODY"))) << name << " " << egg.at(name);
        EXPECT_FALSE(overlap(egg.at(name), egg.at("BTN_PINK"))) << name << " " << egg.at(name);
        // The packs stand in the body's middle (they once stood 27 units right of it).
        const Box& body = egg.at("MENU_ADD_COINS_BODY");
        EXPECT_NEAR(egg.at(name).x + egg.at(name).width / 2, body.x + body.width / 2, 0.02 * body.width)
            << name << " " << egg.at(name) << " in " << body;
        if (k > 1) {
            const std::string above = "SHOP_BTN__" + std::to_string(k - 1);
            EXPECT_FALSE(overlap(egg.at(above), egg.at(name)))
                << above << " " << egg.at(above) << " / " << name;
        }
    }
}

TEST_F(LandscapeE2E, TheBigShopAndTheEggShopShowTheirTitlesAndEveryCardInsideTheWindow) {
    const ClientRun first = play(keptScript("won-level-one.txt"), "1280x720", "e2e-landscape-shops");
    ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
    const ClientRun run = play(keptScript("landscape-shops.txt", {{"@OUT@", dir.path().string()}}),
                               "1280x720", "e2e-landscape-shops");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
    EXPECT_TRUE(fs::exists(dir / "big-shop.png"));
    EXPECT_TRUE(fs::exists(dir / "egg-shop.png"));
    // The big shop's title stood above the window's top and its third row ran off the bottom; the
    // egg shop's body stood over both edges. The title part is the big shop's (drawn first).
    const auto bounds = boundsIn(log());
    for (const char* name : {"MENU_BIGSHOP_BODY", "JEL_TITLE_SUBSTRATE", "BTN_CLOSE_BODY", "SHOP_ITEM__1",
                             "SHOP_ITEM__3", "SHOP_ITEM__7", "SHOP_ITEM__9", "MENU_ADD_COINS_BODY"}) {
        ASSERT_TRUE(bounds.count(name)) << name << "\n" << log();
        EXPECT_TRUE(inside(bounds.at(name), Box{0, 0, 1280, 720})) << name << " " << bounds.at(name);
    }
    // The cards stay in their body, and a row of three stays side by side.
    for (const char* name : {"SHOP_ITEM__1", "SHOP_ITEM__9"})
        EXPECT_TRUE(inside(bounds.at(name), bounds.at("MENU_BIGSHOP_BODY")))
            << name << " " << bounds.at(name);
    EXPECT_LT(bounds.at("SHOP_ITEM__1").right(), bounds.at("SHOP_ITEM__3").x);
    EXPECT_LT(bounds.at("SHOP_ITEM__1").bottom(), bounds.at("SHOP_ITEM__7").y);
    // The egg shop on its own, so that its title is the one measured: the packs, placed with the
    // stage's stretch, once stood left of the body and over each other.
    const ClientRun egg = play(keptScript("landscape-egg-shop.txt", {{"@OUT@", dir.path().string()}}),
                               "1280x720", "e2e-landscape-shops");
    ASSERT_EQ(egg.status, 0) << egg.output << "\n" << log();
    expectEggShopLaidOut(boundsIn(log()), log());
}

/// The boxes of the log from the line of `first` on to the line of `next` (to the end without).
std::map<std::string, Box> section(const std::string& log, const std::string& first,
                                   const std::string& next = {}) {
    const auto from = log.find("[bounds] " + first + " ");
    const auto to = next.empty() ? std::string::npos : log.find("[bounds] " + next + " ", from);
    return from == std::string::npos ? std::map<std::string, Box>{} : boundsIn(log, from, to);
}

TEST_F(LandscapeE2E, InAFourToThreeWindowTheDialogsKeepClearOfTheEdgesAndTheirPartsApart) {
    const Box window{0, 0, 1024, 768};
    const ClientRun first = play(keptScript("won-level-one.txt"), "1024x768", "e2e-landscape-4-3");
    ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
    // The won and the failed dialog's bodies once stood 2 points from the window's left edge.
    auto expectResult = [&](const std::map<std::string, Box>& parts, const char* body, const char* button) {
        for (const char* name : {body, button, "NETWORK_CONNECTION_V"}) {
            ASSERT_TRUE(parts.count(name)) << name << "\n" << log();
            EXPECT_TRUE(insideBy(parts.at(name), window, 16)) << name << " " << parts.at(name);
        }
        EXPECT_FALSE(overlap(parts.at("NETWORK_CONNECTION_V"), parts.at(body)))
            << parts.at("NETWORK_CONNECTION_V");
    };
    expectResult(boundsIn(log()), "MENU_WON_BODY", "BTN_BLUE");

    const ClientRun run = play(keptScript("landscape-4-3.txt", {{"@OUT@", dir.path().string()}}), "1024x768",
                               "e2e-landscape-4-3");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
    for (const char* shot : {"egg-shop-4-3.png", "start-dialog-4-3.png", "failed-4-3.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    const std::string text = log();

    expectEggShopLaidOut(section(text, "MENU_ADD_COINS_BODY", "MENU_START_BODY"), text);

    // The start dialog: its amulet carousel once ran 12 points below the window.
    const auto start = section(text, "MENU_START_BODY", "MENU_FAILED_BODY");
    for (const char* name :
         {"MENU_START_BODY", "JEL_TITLE_SUBSTRATE", "BTN_PINK", "AMULETH_PANEL", "NETWORK_CONNECTION_V"}) {
        ASSERT_TRUE(start.count(name)) << name << "\n" << text;
        EXPECT_TRUE(inside(start.at(name), window)) << name << " " << start.at(name);
    }
    EXPECT_FALSE(overlap(start.at("BTN_PINK"), start.at("AMULETH_PANEL"))) << start.at("AMULETH_PANEL");
    EXPECT_FALSE(overlap(start.at("NETWORK_CONNECTION_V"), start.at("MENU_START_BODY")))
        << start.at("NETWORK_CONNECTION_V");

    expectResult(section(text, "MENU_FAILED_BODY"), "MENU_FAILED_BODY", "BTN_PINK");

    // A start dialog open while a 16:9 window narrows to 4:3 lies as the one opened there: the
    // re-scale of a resize once dropped the height fit, and the carousel ran below the window.
    const ClientRun narrowed = play(keptScript("landscape-4-3-resize.txt", {{"@OUT@", dir.path().string()}}),
                                    "1280x720", "e2e-landscape-4-3");
    ASSERT_EQ(narrowed.status, 0) << narrowed.output << "\n" << log();
    const auto resized = boundsIn(log());
    for (const char* name : {"MENU_START_BODY", "JEL_TITLE_SUBSTRATE", "BTN_PINK", "AMULETH_PANEL"}) {
        ASSERT_TRUE(resized.count(name)) << name << "\n" << log();
        const Box a = resized.at(name), b = start.at(name);
        EXPECT_NEAR(a.x + a.width / 2, b.x + b.width / 2, 1) << name << " " << a << " / " << b;
        EXPECT_NEAR(a.y + a.height / 2, b.y + b.height / 2, 1) << name << " " << a << " / " << b;
        // Play pulses, so only its centre holds still.
        if (std::string(name) == "BTN_PINK") continue;
        EXPECT_NEAR(a.width, b.width, 1) << name << " " << a << " / " << b;
        EXPECT_NEAR(a.height, b.height, 1) << name << " " << a << " / " << b;
    }
}

TEST_F(LandscapeE2E, TheTutorialHandAndTheFieldBordersSlotsStayInsideTheWindow) {
    // The border's slots stood above the field as in portrait, where a landscape field leaves no
    // room: the cloud showed only its lower edge at the window's top, the indicator and timer less.
    for (const auto& [size, width, height] :
         {std::tuple{"1280x720", 1280.0, 720.0}, std::tuple{"1024x768", 1024.0, 768.0}}) {
        SCOPED_TRACE(size);
        const std::string device = std::string("e2e-landscape-slots-") + size;
        data = dir / device;
        const ClientRun first = play(keptScript("won-level-one.txt"), size, device);
        ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
        const Box window{0, 0, width, height};
        // Level 1's tutorial hand pointed up from under the lowest row, below the window's edge
        // where the field reaches it, and showed only its fingertip.
        const auto tutorial = boundsIn(log());
        for (const char* name : {"POINTER_HAND", "C1", "C9"})
            ASSERT_TRUE(tutorial.count(name)) << name << "\n" << log();
        const Box hand = tutorial.at("POINTER_HAND");
        const Box field{tutorial.at("C1").x, tutorial.at("C1").y,
                        tutorial.at("C9").right() - tutorial.at("C1").x,
                        tutorial.at("C9").bottom() - tutorial.at("C1").y};
        EXPECT_TRUE(inside(hand, window)) << "hand " << hand;
        EXPECT_TRUE(inside(hand, field)) << "hand " << hand << " over the field " << field;
        const ClientRun run = play(keptScript("landscape-level-slots.txt",
                                              {{"@OUT@", dir.path().string()},
                                               {"@LEVELS@", NESTORA_SOURCE_DIR "/content/data/levels"}}),
                                   size, device);
        ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
        const std::string text = log();
        const char* slots[] = {"TUCHA_FUNNY_BODY", "LEVEL_INDIKATOR_PLATE", "TIMER"};
        for (std::size_t k = 0; k < std::size(slots); ++k) {
            const auto parts = section(text, slots[k], k + 1 < std::size(slots) ? slots[k + 1] : "");
            for (const char* name :
                 {slots[k], "C1", "C9", "INGAME_SCORE_PANEL_BODY_H", "INGAME_BOOSTER_PANEL_H"})
                ASSERT_TRUE(parts.count(name)) << slots[k] << ": " << name << "\n" << text;
            const Box slot = parts.at(slots[k]);
            const Box border{parts.at("C1").x, parts.at("C1").y, parts.at("C9").right() - parts.at("C1").x,
                             parts.at("C9").bottom() - parts.at("C1").y};
            EXPECT_TRUE(insideBy(slot, window, 4)) << slots[k] << " " << slot;
            for (const char* other : {"INGAME_SCORE_PANEL_BODY_H", "INGAME_BOOSTER_PANEL_H"})
                EXPECT_FALSE(overlap(slot, parts.at(other)))
                    << slots[k] << " " << slot << " / " << other << " " << parts.at(other);
            EXPECT_FALSE(overlap(slot, border)) << slots[k] << " " << slot << " / border " << border;
        }
    }
}

TEST_F(LandscapeE2E, TheFirstTipsOfLevelsOneToFourStandOffTheFieldAndTheScorePanel) {
    // The tips stood over the score panel and the strip at 1280 x 720, and over the field's top
    // right at 1920 x 1080 where the window right of it was free.
    for (const auto& [size, width, height] :
         {std::tuple{"1280x720", 1280.0, 720.0}, std::tuple{"1920x1080", 1920.0, 1080.0}}) {
        SCOPED_TRACE(size);
        const std::string device = std::string("e2e-landscape-tips-") + size;
        data = dir / device;
        const ClientRun run =
            play(keptScript("landscape-tips.txt", {{"@OUT@", dir.path().string()}}), size, device);
        ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
        const std::string text = log();
        const Box window{0, 0, width, height};
        for (int level = 1; level <= 4; ++level) {
            SCOPED_TRACE(level);
            const auto from = text.find("SHOW TUTOR id_mask = " + std::to_string(level) + "2 ");
            ASSERT_NE(from, std::string::npos) << text;
            const auto parts = boundsIn(text, from, text.find("SHOW TUTOR", from + 1));
            for (const char* name : {"tutorDialog", "C1", "C9", "INGAME_SCORE_PANEL_BODY_H"})
                ASSERT_TRUE(parts.count(name)) << name << "\n" << text;
            const Box tip = parts.at("tutorDialog"), c1 = parts.at("C1"), c9 = parts.at("C9");
            // The field's cells: inside the line through the border's corners.
            const Box field{c1.x + c1.width / 2, c1.y + c1.height / 2, c9.x - c1.x, c9.y - c1.y};
            // Half a pixel of rounding at the window's edges.
            EXPECT_TRUE(insideBy(tip, window, -0.5)) << "tip " << tip;
            EXPECT_FALSE(overlap(tip, field)) << "tip " << tip << " over the field " << field;
            EXPECT_FALSE(overlap(tip, parts.at("INGAME_SCORE_PANEL_BODY_H")))
                << "tip " << tip << " over the score panel " << parts.at("INGAME_SCORE_PANEL_BODY_H");
            // Still readable: at 0.7 of its size unmoved or more (540 px wide at 720 px high).
            EXPECT_GE(tip.width, 0.7 * 540 * height / 720) << "tip " << tip;
            EXPECT_TRUE(fs::exists(dir / ("tip-level-" + std::to_string(level) + ".png")));
        }
    }
}

TEST_F(LandscapeE2E, APlayerWhoInstalledInPortraitSeesTheSameDialogInLandscape) {
    // The first session in a portrait window installs the content of its texture set (SD); the
    // landscape window would want HD, whose atlases are not on disk.
    const ClientRun first = play(keptScript("won-level-one.txt"), "768x1024", "e2e-landscape-turned");
    ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
    const ClientRun run = playStartDialog("e2e-landscape-turned");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
    EXPECT_NE(log().find("Config textures of the installed content kept: SD for HD"), std::string::npos)
        << log();
    expectStartDialogLaidOut();
}

/// The wheel of fortune at start-up and the no-lives dialog, as the kept script measured them in
/// a window of `size`: their titles once stood above the window, with the close buttons, and the
/// wheel's spin button ran below it.
void expectWheelAndNoLivesInside(const std::string& size, const std::string& user) {
    TempDir dir;
    LocalServer server(dir, R"({"min_level_seconds": 0, "moderators": ["vk:)" + user +
                                R"("], "vk_app_id": "7001", "vk_app_secret": "e2e-vk-app-secret"})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto app = dir / "vk-app.txt";
    std::ofstream(app) << "7001:e2e-vk-app-secret\n";
    const std::string options = "--size " + size + " --test-social vkm:" + user + " --device-id e2e-wheel-" +
                                user + " --epoch 1700000000 --test-social-app " + app.string();
    // A first run opens level 11, from which the wheel comes at the next start.
    const auto first = runScript(dir / "data", server,
                                 "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
                                 "wait-for \"Preloader remove\" 60000\ndebug-open-level 11\n"
                                 "wait-for \"debug_load_level_ready\" 20000\nwait 2000\ndeactivate\n",
                                 options);
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n" << first.log;
    const auto run = runScript(dir / "data", server,
                               keptScript("landscape-wheel.txt", {{"@OUT@", dir.path().string()}}), options);
    const std::string log = readFile(dir / "data" / "documents" / "HeadlessLog.txt");
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n" << log;
    EXPECT_TRUE(fs::exists(dir / "wheel.png"));
    EXPECT_TRUE(fs::exists(dir / "no-lives.png"));
    const auto x = size.find('x');
    const Box window{0, 0, std::stod(size.substr(0, x)), std::stod(size.substr(x + 1))};
    const auto expectParts = [&](const std::map<std::string, Box>& parts, const std::string& body,
                                 const std::string& button) {
        for (const std::string& name :
             {body, std::string("JEL_TITLE_SUBSTRATE"), std::string("BTN_CLOSE_BODY"), button}) {
            ASSERT_TRUE(parts.count(name)) << name << "\n" << log;
            EXPECT_TRUE(insideBy(parts.at(name), window, 4)) << size << " " << name << " " << parts.at(name);
        }
        EXPECT_TRUE(inside(parts.at(button), parts.at(body)))
            << size << " " << button << " " << parts.at(button);
    };
    expectParts(section(log, "MENU_RING_BODY", "MENU_NO_LIVES_BODY"), "MENU_RING_BODY", "BTN_PINK");
    expectParts(section(log, "MENU_NO_LIVES_BODY"), "MENU_NO_LIVES_BODY", "BTN_PINK__2");
}

TEST(LandscapeWheelE2E, TheWheelAndTheNoLivesDialogShowTitlesAndButtonsInsideTheWindow) {
    const struct {
        const char* size;
        const char* user;
    } windows[] = {{"1280x720", "5711"}, {"1024x768", "5712"}, {"1920x1080", "5713"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.size);
        expectWheelAndNoLivesInside(w.size, w.user);
    }
}

}  // namespace
