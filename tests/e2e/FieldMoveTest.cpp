// The player's move on the bare field of headless scripts, against a local server: taps on
// cells through the real pointer path, the blue refill, the end of a level by its moves and by
// a dead field, with screenshots before and after a move.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::ClientRun;
using nestora::test::fieldLines;
using nestora::test::FieldRun;
using nestora::test::LocalServer;
using nestora::test::pairlessCode;
using nestora::test::pairlessColour;
using nestora::test::runClient;
using nestora::test::runSettledField;
using nestora::test::TempDir;

// A nine-row level of stones without equal neighbours; `pink(r, c)` cells are pink stones instead.
template <class Pink>
nlohmann::json level(const std::string& type, Pink pink, int steps) {
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            data.push_back({{"type", "stone"}, {"color", pink(r, c) ? "pink" : pairlessColour(r, c)}});
    nlohmann::json record = {
        {"type", type}, {"height", 9}, {"level", 3}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
    if (steps > 0) record["steps"] = steps;
    return record;
}

TEST(FieldMove, ATapOnThePinkRowMovesTheColumnsDownAndTheBlueRefillBringsNestlings) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    auto pink = [](int r, int c) { return r == 8 && c >= 3 && c <= 5; };
    const auto before = (dir / "before.png").string(), after = (dir / "after.png").string();
    const FieldRun run = runSettledField(dir, server, level("blue", pink, 5),
                                         "shot " + before +
                                             "\n"
                                             "tap-cell 0 0\n"
                                             "wait-settled 3000\n"
                                             "log-field\n"
                                             "tap-cell 4 8\n"
                                             "wait-settled 5000\n"
                                             "log-field\n"
                                             "shot " +
                                             after + "\n");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto lines = fieldLines(run.log);
    ASSERT_EQ(lines.size(), 3u) << run.log;
    // A lone stone is no move: nothing changes.
    EXPECT_EQ(lines[1]["cells"], lines[0]["cells"]);
    EXPECT_EQ(lines[1]["moves"], 5);
    // The pink stones went, the three columns came one row down and the window is full again,
    // the new top row of those columns holding one or two nestlings.
    const auto& cells = lines[2]["cells"];
    EXPECT_EQ(lines[2]["moves"], 4);
    int nestlings = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::string code = cells[r][c];
            EXPECT_NE(code, ".") << "row " << r << " column " << c;
            if (c >= 3 && c <= 5 && r == 0) {
                if (code == "nestling") ++nestlings;
                continue;
            }
            const int from = c >= 3 && c <= 5 ? r - 1 : r;
            EXPECT_EQ(code, pairlessCode(from, c)) << "row " << r << " column " << c;
        }
    EXPECT_GE(nestlings, 1);
    EXPECT_LE(nestlings, 2);
    // The pictures differ where the pink row was.
    auto a = vexel::ImageDecoder::decodeFile(before), b = vexel::ImageDecoder::decodeFile(after);
    ASSERT_TRUE(a && b);
    const int x = 69 + 4 * 70 + 35, y = 197 + 8 * 70 + 35;
    EXPECT_NE(std::memcmp(a->at(x, y), b->at(x, y), 3), 0);
}

TEST(FieldMove, TheLastMoveEndsTheLevelWithStepsEndedAndTheProgramQuitsCleanlyMidFall) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    auto pink = [](int r, int c) { return r == 8 && c >= 3 && c <= 5; };
    // The end stops the field while its columns still fall; the program then quits with the
    // level up, which tears the falling blocks down with it.
    const FieldRun run = runSettledField(dir, server, level("blue", pink, 1),
                                         "tap-cell 4 8\n"
                                         "wait-for \"[field-fixture] looseGameEnd\" 5000\n"
                                         "log-field\n");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    EXPECT_EQ(run.client.output.find("runtime error"), std::string::npos) << run.client.output;
    EXPECT_NE(run.log.find("[field-fixture] looseGameEnd {\"needCheckWin\":true,\"reason\":\"stepsEnded\"}"),
              std::string::npos)
        << run.log;
    const auto lines = fieldLines(run.log);
    ASSERT_EQ(lines.size(), 2u) << run.log;
    EXPECT_EQ(lines[1]["settled"], false) << "the quit came mid-fall";
}

TEST(FieldMove, APinkLevelHoldingOnlyAPairEndsOnceThePairIsGone) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < 81; ++i)
        data.push_back(i == 75 || i == 76 ? nlohmann::json{{"type", "stone"}, {"color", "pink"}}
                                          : nlohmann::json());
    const nlohmann::json record = {
        {"type", "pink"}, {"height", 9}, {"level", 3}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
    const FieldRun run = runSettledField(dir, server, record,
                                         "tap-cell 0 8\n"  // the pair slid left into the empty columns
                                         "wait-for \"[field-fixture] looseGameEnd\" 5000\n");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    EXPECT_NE(run.log.find(
                  "[field-fixture] looseGameEnd {\"needCheckWin\":true,\"reason\":\"hasNotCombinations\"}"),
              std::string::npos)
        << run.log;
}

TEST(FieldMove, TapCellRefusesACellOffTheWindowAndATapWithoutAField) {
    TempDir dir;
    for (const auto& [step, reason] : std::vector<std::pair<std::string, std::string>>{
             {"tap-cell 9 0", "the cell is off the 9 x 9 window"},
             {"tap-cell 0 -1", "the cell is off the 9 x 9 window"},
             {"tap-cell 4", "the cell is two whole numbers, COL ROW"},
             {"tap-cell 4 8", "no field is up"}}) {
        std::ofstream(dir / "tap.txt") << step << "\n";
        const ClientRun run = runClient("--headless --data-dir " + (dir / "data").string() + " --script " +
                                        (dir / "tap.txt").string());
        EXPECT_EQ(run.status, 1) << step;
        EXPECT_NE(run.output.find("line 1: " + step + ": " + reason), std::string::npos) << step << "\n"
                                                                                         << run.output;
    }
}

}  // namespace
