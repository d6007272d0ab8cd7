// A level played while its window changes size, as a player meets it against a local server:
// grown (upright and landscape), the level looks as one opened in the grown window (its field,
// border, score panel, booster carousel and the tutorial's tip drawn again) and a tap lands on the
// block the player sees under it; turned on its side and back, it looks as it did before.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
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
using nestora::test::inside;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::loggedRecords;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

struct Window {
    int width, height;
    std::string size() const { return std::to_string(width) + "x" + std::to_string(height); }
    Box box() const { return {0, 0, static_cast<double>(width), static_cast<double>(height)}; }
};

class LevelResizeE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    /// A new player (a data folder and device of their own) plays the kept script `name` in a
    /// window of `window`, with `fill` filled in besides the picture folder.
    ProgressRun playKept(const std::string& name, Window window,
                         std::vector<std::pair<std::string, std::string>> fill = {}) {
        const std::string player = "player-" + std::to_string(++players);
        fill.emplace_back("@OUT@", (dir / player).string());
        fs::create_directories(dir / player);
        ProgressRun run =
            runScript(dir / player, server, keptScript(name, fill),
                      "--seed 5 --size " + window.size() + " --device-id e2e-level-resize-" + player);
        run.log = readHeadless(dir / player);
        return run;
    }
    static std::string readHeadless(const fs::path& data) {
        return nestora::test::readFile(data / "documents" / "HeadlessLog.txt");
    }

    TempDir dir;
    LocalServer server{dir};
    int players = 0;
};

void expectSameBox(const std::map<std::string, Box>& seen, const std::map<std::string, Box>& wanted,
                   const std::string& name, double slack) {
    ASSERT_TRUE(seen.count(name)) << name << " not measured";
    ASSERT_TRUE(wanted.count(name)) << name << " not measured in the window opened at that size";
    const Box a = seen.at(name), b = wanted.at(name);
    EXPECT_NEAR(a.x, b.x, slack) << name << " " << a << " / " << b;
    EXPECT_NEAR(a.y, b.y, slack) << name << " " << a << " / " << b;
    EXPECT_NEAR(a.width, b.width, slack) << name << " " << a << " / " << b;
    EXPECT_NEAR(a.height, b.height, slack) << name << " " << a << " / " << b;
}

/// The cells of the plain-stone group of cell (0, 0) in a logged field: the cells a tap on it removes.
std::set<std::pair<int, int>> groupAtTopLeft(const nlohmann::json& cells) {
    std::set<std::pair<int, int>> group;
    const std::string colour = cells[0][0].get<std::string>();
    if (colour.size() != 1 || std::string("RYBGP").find(colour) == std::string::npos) return group;
    std::vector<std::pair<int, int>> open{{0, 0}};
    while (!open.empty()) {
        const auto [row, column] = open.back();
        open.pop_back();
        if (row < 0 || row > 8 || column < 0 || column > 8 || group.count({row, column})) continue;
        if (cells[row][column].get<std::string>() != colour) continue;
        group.insert({row, column});
        for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            open.push_back({row + dr, column + dc});
    }
    return group;
}

struct GrowCase {
    Window from, to;
    const char* side;
};

class LevelGrowE2E : public LevelResizeE2E, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(LevelGrowE2E, ALevelInAGrownWindowLooksAsOneOpenedThereAndATapLandsOnTheBlockSeen) {
    const GrowCase c = GetParam();
    const std::string side = c.side;
    const std::vector<std::string> names{"containerField", "INGAME_SHADOW_" + side,
                                         "INGAME_SCORE_PANEL_" + side, "INGAME_BOOSTER_PANEL_" + side,
                                         "tutorDialog"};
    const ProgressRun opened = playKept("level-opened.txt", c.to, {{"@SIDE@", side}});
    ASSERT_EQ(opened.run.status, 0) << opened.run.output << "\n" << opened.log;
    const auto fresh = boundsIn(opened.log);
    ASSERT_TRUE(fresh.count("containerField")) << opened.log;
    // Cell (0, 0) of the field that the player sees in a window opened at the new size.
    const Box field = fresh.at("containerField");
    const int tapX = static_cast<int>(field.x + field.width / 18);
    const int tapY = static_cast<int>(field.y + field.height / 18);

    const ProgressRun grown = playKept("level-resize.txt", c.from,
                                       {{"@SIDE@", side},
                                        {"@WIDTH@", std::to_string(c.to.width)},
                                        {"@HEIGHT@", std::to_string(c.to.height)},
                                        {"@TAP_X@", std::to_string(tapX)},
                                        {"@TAP_Y@", std::to_string(tapY)}});
    ASSERT_EQ(grown.run.status, 0) << grown.run.output << "\n" << grown.log;
    const auto seen = boundsIn(grown.log);
    for (const auto& name : names) {
        // The border lines up with the blocks' own outline, which their animation moves by a pixel.
        expectSameBox(seen, fresh, name, name.rfind("INGAME_SHADOW", 0) == 0 ? 1.5 : 1);
        if (seen.count(name)) {
            EXPECT_TRUE(inside(seen.at(name), c.to.box())) << name << " " << seen.at(name);
        }
    }
    // The tip was drawn again for the new size, after the resize emptied the overlay.
    const auto cleared = grown.log.find("[TutorialBase.RotateDlg]");
    ASSERT_NE(cleared, std::string::npos) << grown.log;
    EXPECT_NE(grown.log.find("SHOW TUTOR id_mask = 12 nextStep = 0", cleared), std::string::npos)
        << grown.log;

    // The tap removed the group of cell (0, 0): plain stones score their count squared times 10.
    const auto fields = loggedRecords(grown.log, "[field] ");
    ASSERT_EQ(fields.size(), 2u) << grown.log;
    const auto group = groupAtTopLeft(fields[0]["cells"]);
    ASSERT_GE(group.size(), 2u) << "the seed's field has a group at (0, 0): " << fields[0].dump();
    EXPECT_EQ(fields[1].value("score", -1), static_cast<int>(group.size() * group.size() * 10))
        << fields[0].dump() << "\n"
        << fields[1].dump();
    EXPECT_TRUE(fs::exists(dir / "player-2" / "level-resized.png"));
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelGrowE2E,
                         ::testing::Values(GrowCase{{720, 1280}, {1080, 1920}, "V"},
                                           GrowCase{{1280, 720}, {1920, 1080}, "H"}),
                         [](const ::testing::TestParamInfo<GrowCase>& run) {
                             return run.param.from.size() + "To" + run.param.to.size();
                         });

TEST_F(LevelResizeE2E, ALevelTurnedOnItsSideAndBackLooksAsItDidBefore) {
    const ProgressRun run = playKept("level-turn.txt", {720, 1280});
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n" << run.log;
    // The three measures lie between the field's logs.
    const auto first = run.log.find("[field] ");
    ASSERT_NE(first, std::string::npos) << run.log;
    const auto second = run.log.find("[field] ", first + 1);
    ASSERT_NE(second, std::string::npos) << run.log;
    const auto upright = boundsIn(run.log, 0, first);
    const auto onItsSide = boundsIn(run.log, first, second);
    const auto again = boundsIn(run.log, second);
    // On its side the level, built upright, stays whole inside the window.
    for (const char* name : {"containerField", "INGAME_SHADOW_V", "INGAME_BOOSTER_PANEL_V", "tutorDialog"}) {
        ASSERT_TRUE(onItsSide.count(name)) << name << "\n" << run.log;
        EXPECT_TRUE(inside(onItsSide.at(name), Window{1280, 720}.box())) << name << " " << onItsSide.at(name);
    }
    for (const char* name : {"containerField", "INGAME_BOOSTER_PANEL_V"})
        expectSameBox(again, upright, name, 1);
    expectSameBox(again, upright, "INGAME_SHADOW_V", 1.5);
}

}  // namespace
