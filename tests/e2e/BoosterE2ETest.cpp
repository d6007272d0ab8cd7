// Boosters used as a player uses them, by a headless client against a local server: the stock
// goes down on the server after a paid use only, and the step cancel puts the field back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/e2e/ServedContent.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

/// Every booster unlocked from level 1 (a new player is at level 1) and every pack of 3 at 10
/// coins: a new player's coins buy what a script needs.
fs::path unlockedContent(const fs::path& dir) {
    return nestora::test::contentWithBoosters(dir, [](nlohmann::json& entry) {
        entry["need"] = 1;
        if (entry.contains("pack_1")) entry["pack_1"]["price"] = 10;
    });
}

/// A blue level whose middle row holds statics, chains, a red ball and, in its middle, a chain
/// under a grid; a red group below keeps the field alive.
std::string writeChainsLevel(const fs::path& path) {
    auto level = nestora::test::blueLevel(7);
    auto& cells = level["fieldData"];
    const nlohmann::json row4[9] = {{{"type", "static"}},
                                    {{"type", "chain"}},
                                    {{"type", "ball"}, {"color", "red"}},
                                    {{"type", "stone"}, {"color", "yellow"}},
                                    {{"type", "chain"}, {"states", {"grid"}}},
                                    {{"type", "stone"}, {"color", "yellow"}},
                                    {{"type", "chain"}},
                                    {{"type", "ball"}, {"color", "blue"}},
                                    {{"type", "static"}}};
    for (int c = 0; c < 9; ++c) cells[4 * 9 + c] = row4[c];
    std::ofstream(path) << level.dump();
    return path.string();
}

/// A blue level of 30 moves with three chains in row 4 (columns 1, 3, 7) and three sugar nets on
/// the stones of row 5 (columns 0, 4, 8): every booster has a target there.
std::string writeEffectsLevel(const fs::path& path) {
    auto level = nestora::test::blueLevel(30);
    auto& cells = level["fieldData"];
    for (int c : {1, 3, 7}) cells[4 * 9 + c] = {{"type", "chain"}};
    for (int c : {0, 4, 8}) cells[5 * 9 + c]["states"] = {"grid"};
    std::ofstream(path) << level.dump();
    return path.string();
}

/// A blue level whose row 4 holds two chains around an active key block (column 4).
std::string writeKeyBlockLevel(const fs::path& path) {
    auto level = nestora::test::blueLevel(30);
    auto& cells = level["fieldData"];
    cells[4 * 9 + 2] = {{"type", "chain"}};
    cells[4 * 9 + 4] = {{"type", "key"}, {"states", nlohmann::json::array()}};  // active from the start
    cells[4 * 9 + 6] = {{"type", "chain"}};
    std::ofstream(path) << level.dump();
    return path.string();
}

/// Whether a logged field window holds a cell of that code.
bool holds(const nlohmann::json& field, const std::string& code) {
    for (const auto& row : field["cells"])
        for (const auto& cell : row)
            if (cell == code) return true;
    return false;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class BoosterE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    ProgressRun run(const std::string& script) {
        return runScript(dir / "data", server,
                         "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
                         "wait-for \"Preloader remove\" 60000\n" +
                             script + "log-progress\ndeactivate\n",
                         "--test-social vkm:5002 --device-id e2e-boosters --epoch 1700000000");
    }

    TempDir dir;
    LocalServer server{dir, R"({"min_level_seconds": 0, "unproven_networks": ["vk"]})",
                       unlockedContent(dir.path())};
    std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
};

TEST_F(BoosterE2E, APickThenAStepCancelLeaveTheFieldAsBeforeAndEachStockOneLower) {
    const auto panelShot = dir / "panel.png";
    const auto afterPick = dir / "pick.png";
    const ProgressRun r =
        run("buy-booster 1\nwait 3000\nbuy-booster 7\nwait 3000\n"
            "play-level 1 " +
            levelFile +
            "\nlog-field\n"
            "use-booster pick 0 7\nwait-settled 8000\nwait 4000\nlog-field\nshot " +
            afterPick.string() +
            "\nuse-booster stepCancel 0 0\nwait 5000\nwait-settled 8000\nlog-field\n"
            "open-dialog show_ingame_booster_using\nwait 1000\nshot " +
            panelShot.string() + "\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto fields = nestora::test::fieldLines(r.log);
    ASSERT_EQ(fields.size(), 3u) << r.log;
    EXPECT_NE(fields[1]["cells"], fields[0]["cells"]) << "the pick took a stone";
    EXPECT_EQ(fields[1]["moves"], 6) << "a paid booster counts a move";
    EXPECT_EQ(fields[2]["cells"], fields[0]["cells"]);
    EXPECT_EQ(fields[2]["score"], fields[0]["score"]);
    EXPECT_EQ(fields[2]["moves"], fields[0]["moves"]);
    // Each use told the server once, and the server's stock (in its replies) is one lower.
    EXPECT_EQ(countOf(r.log, "[decrease_count_booster] ::"), 2u) << r.log;
    EXPECT_EQ(countOf(r.log, "abortMoves"), 0u) << "no moves were bought";
    const auto progress = r.progress();
    ASSERT_TRUE(progress.is_object()) << r.log;
    EXPECT_EQ(progress["b"]["1"], 2);
    EXPECT_EQ(progress["b"]["7"], 2);
    EXPECT_TRUE(fs::exists(panelShot));
    EXPECT_TRUE(fs::exists(afterPick));
}

TEST_F(BoosterE2E, OnAGridCoveredChainABallIsPaidAndASpringPeelsTheGrid) {
    const std::string chains = writeChainsLevel(dir / "chains.json");
    const auto shot = dir / "chains.png";
    const ProgressRun r =
        run("buy-booster 2\nwait 3000\nbuy-booster 6\nwait 3000\n"
            "play-level 1 " +
            chains +
            "\nwait-settled 8000\nlog-field\n"
            "use-booster ball 4 4\nwait 4000\nwait-settled 8000\nlog-field\n"
            "use-booster spring 4 4\nwait 5000\nwait-settled 8000\nlog-field\nshot " +
            shot.string() + "\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto fields = nestora::test::fieldLines(r.log);
    ASSERT_EQ(fields.size(), 3u) << r.log;
    EXPECT_EQ(fields[0]["cells"][4][4], "grid");
    EXPECT_EQ(fields[1]["cells"], fields[0]["cells"]) << "the ball found no colour there and took nothing";
    EXPECT_EQ(fields[2]["cells"][4][4], "chain") << "the spring peeled the grid";
    EXPECT_EQ(countOf(r.log, "[decrease_count_booster] ::"), 2u) << r.log;
    const auto progress = r.progress();
    ASSERT_TRUE(progress.is_object()) << r.log;
    EXPECT_EQ(progress["b"]["2"], 2);
    EXPECT_EQ(progress["b"]["6"], 2);
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(BoosterE2E, EveryBoosterPlaysItsEffectOnceAndAKeyCutOffByTheEndLeavesTheNextKeyBlockWorking) {
    const std::string effects = writeEffectsLevel(dir / "effects.json");
    const std::string keyBlock = writeKeyBlockLevel(dir / "key-block.json");
    // Booster, cell aimed at: the brush on a net and the key on a chain first.
    const std::vector<std::pair<std::string, std::string>> uses = {
        {"nippers", "4 5"}, {"key", "1 4"},    {"pick", "0 0"},    {"ball", "1 0"},
        {"petard", "6 1"},  {"spring", "4 6"}, {"rainbow", "2 0"}, {"stepCancel", "0 0"}};
    std::string script;
    for (int id = 1; id <= 8; ++id) script += "buy-booster " + std::to_string(id) + "\nwait 2000\n";
    script += "play-level 1 " + effects + "\nwait-settled 8000\nlog-field\n";
    for (const auto& [name, cell] : uses)
        // The key's action is short: its picture is taken earlier.
        script += "use-booster " + name + " " + cell + (name == "key" ? "\nwait 500" : "\nwait 1200") +
                  "\nshot " + (dir / (name + ".png")).string() +
                  "\nwait 3500\nwait-settled 10000\nlog-field\n";
    // A second key, cut off by the level's end in the middle of its effect (it is paid when its
    // clip ends after the end); then the next level's key block still opens its chains.
    const std::string lose =
        "wait-for \"[SHOW DIALOG] lose_game\" 10000\nwait 1000\ntap-name BTN_CLOSE_BODY\nwait 3000\n";
    script += "end-level lost\n" + lose + "play-level 1 " + effects +
              "\nwait-settled 8000\nuse-booster key 1 4\nwait 400\nshot " + (dir / "cut-off.png").string() +
              "\nend-level lost\n" + lose + "play-level 1 " + keyBlock +
              "\nwait-settled 8000\nlog-field\ntap-cell 4 4\nwait 500\nshot " +
              (dir / "key-block.png").string() + "\nwait 3500\nwait-settled 10000\nlog-field\n";
    const ProgressRun r = run(script);
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto fields = nestora::test::fieldLines(r.log);
    ASSERT_EQ(fields.size(), 1 + uses.size() + 2) << r.log;
    EXPECT_TRUE(holds(fields[0], "grid") && holds(fields[0], "chain")) << fields[0].dump();
    EXPECT_FALSE(holds(fields[1], "grid")) << "the brush cleared every net: " << fields[1].dump();
    EXPECT_FALSE(holds(fields[2], "chain")) << "the key opened every chain: " << fields[2].dump();
    const auto& keyBefore = fields[uses.size() + 1];
    const auto& keyAfter = fields[uses.size() + 2];
    EXPECT_TRUE(holds(keyBefore, "chain")) << keyBefore.dump();
    EXPECT_FALSE(holds(keyAfter, "chain"))
        << "the key block opened its chains after the cut-off key: " << keyAfter.dump();
    // Each paid use told the server once: the eight and the cut-off key; the key block is free.
    EXPECT_EQ(countOf(r.log, "[decrease_count_booster] ::"), uses.size() + 1) << r.log;
    const auto progress = r.progress();
    ASSERT_TRUE(progress.is_object()) << r.log;
    for (int id = 1; id <= 8; ++id) EXPECT_EQ(progress["b"][std::to_string(id)], id == 5 ? 1 : 2) << id;
    for (const auto& [name, cell] : uses) EXPECT_TRUE(fs::exists(dir / (name + ".png"))) << name;
}

}  // namespace
