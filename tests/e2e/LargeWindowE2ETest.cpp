// Dialogs in a large upright window (1080 x 1920), as a player meets them against a local server:
// the won, start and failed dialogs and the egg shop lie inside the window, their parts inside
// their bodies, the start dialog's amulets clear of its Play button and the egg shop's packs
// one below the other; and a start dialog open while the window grows to that size looks as one
// opened there.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::overlap;
using nestora::test::readFile;
using nestora::test::runScript;
using nestora::test::TempDir;

const Box kWindow{0, 0, 1080, 1920};

class LargeWindowE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    /// Runs `script` (text) as the one player of the test in a window of `size`.
    ClientRun play(const std::string& script, const std::string& size) {
        return runScript(data, server, script, "--seed 5 --size " + size + " --device-id e2e-large-window")
            .run;
    }
    ClientRun playKept(const std::string& name, const std::string& size) {
        return play(keptScript(name, {{"@OUT@", dir.path().string()}}), size);
    }
    std::string log() const { return readFile(data / "documents" / "HeadlessLog.txt"); }
    /// The boxes the last run measured; each of `names` must be among them, inside the window.
    std::map<std::string, Box> measured(const std::vector<std::string>& names) const {
        auto bounds = boundsIn(log());
        for (const auto& name : names) {
            const auto found = bounds.find(name);
            if (found == bounds.end()) {
                ADD_FAILURE() << name << " not measured\n" << log();
            } else {
                EXPECT_TRUE(inside(found->second, kWindow)) << name << " " << found->second;
            }
        }
        return bounds;
    }

    TempDir dir;
    LocalServer server{dir};
    fs::path data = dir / "player";
};

TEST_F(LargeWindowE2E, TheDialogsAndTheirPartsStayInsideTheWindowAndTheirBodies) {
    const ClientRun first = playKept("won-level-one.txt", "1080x1920");
    ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
    const auto won = measured({"MENU_WON_BODY", "BTN_BLUE", "NETWORK_CONNECTION_V"});
    ASSERT_TRUE(won.count("BTN_BLUE") && won.count("MENU_WON_BODY"));
    EXPECT_TRUE(inside(won.at("BTN_BLUE"), won.at("MENU_WON_BODY"))) << won.at("BTN_BLUE");

    const ClientRun run = playKept("large-window.txt", "1080x1920");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
    EXPECT_TRUE(fs::exists(dir / "start-dialog.png"));
    EXPECT_TRUE(fs::exists(dir / "egg-shop.png"));
    EXPECT_TRUE(fs::exists(dir / "failed.png"));
    const std::vector<std::string> names{"MENU_START_BODY",     "BTN_PINK",         "AMULETH_PANEL",
                                         "MENU_ADD_COINS_BODY", "MENU_FAILED_BODY", "INGAME_SCORE_PANEL_V",
                                         "SHOP_BTN__1",         "SHOP_BTN__5"};
    const auto bounds = measured(names);
    for (const auto& name : names) ASSERT_TRUE(bounds.count(name)) << name;
    // The amulets, stretched by the window on top of the dialog's scale, stood at y 1908.
    EXPECT_FALSE(overlap(bounds.at("BTN_PINK"), bounds.at("AMULETH_PANEL")))
        << bounds.at("BTN_PINK") << " / " << bounds.at("AMULETH_PANEL");
    EXPECT_LT(bounds.at("AMULETH_PANEL").y, bounds.at("MENU_START_BODY").bottom()) << "beside the body";
    EXPECT_TRUE(inside(bounds.at("BTN_PINK"), bounds.at("MENU_START_BODY"))) << bounds.at("BTN_PINK");
    // The packs stood over the shop's top edge and left of the window.
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "SHOP_BTN__" + std::to_string(k);
        ASSERT_TRUE(bounds.count(name)) << name;
        EXPECT_TRUE(inside(bounds.at(name), bounds.at("MENU_ADD_COINS_BODY")))
            << name << " " << bounds.at(name);
        if (k > 1) {
            // One below the other; a pack's ribbon may reach over the pack above, as at 768 x 1024.
            const Box up = bounds.at("SHOP_BTN__" + std::to_string(k - 1));
            EXPECT_GT(bounds.at(name).y, up.y + up.height / 2)
                << up << " / " << name << " " << bounds.at(name);
        }
    }
}

TEST_F(LargeWindowE2E, AStartDialogOpenWhileTheWindowGrowsLooksAsOneOpenedInTheLargeWindow) {
    const ClientRun first = playKept("won-level-one.txt", "720x1280");
    ASSERT_EQ(first.status, 0) << first.output << "\n" << log();
    const ClientRun resized = playKept("large-window-resize.txt", "720x1280");
    ASSERT_EQ(resized.status, 0) << resized.output << "\n" << log();
    const auto grown = measured({"MENU_START_BODY", "AMULETH_PANEL", "MENU_BOOSTER_PANEL_BODY"});
    const ClientRun run = playKept("large-window.txt", "1080x1920");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log();
    const auto opened = boundsIn(log());
    // The dialog kept the scale of the small window, and its amulets their old place.
    for (const char* name : {"MENU_START_BODY", "AMULETH_PANEL", "MENU_BOOSTER_PANEL_BODY"}) {
        ASSERT_TRUE(grown.count(name) && opened.count(name)) << name;
        const Box a = grown.at(name), b = opened.at(name);
        EXPECT_NEAR(a.x, b.x, 1) << name << " " << a << " / " << b;
        EXPECT_NEAR(a.y, b.y, 1) << name << " " << a << " / " << b;
        EXPECT_NEAR(a.width, b.width, 1) << name << " " << a << " / " << b;
        EXPECT_NEAR(a.height, b.height, 1) << name << " " << a << " / " << b;
    }
}

}  // namespace
