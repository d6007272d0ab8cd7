// The bare level field of headless scripts, on a local server: blocks fall into the gaps
// below them, stacks slide into empty columns, and the fixture closes cleanly.

#include <gtest/gtest.h>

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
using nestora::test::FieldRun;
using nestora::test::LocalServer;
using nestora::test::runClient;
using nestora::test::runSettledField;
using nestora::test::TempDir;

const char* const COLOURS[] = {"red", "blue", "green", "yellow", "pink"};
const char* const CODES[] = {"R", "B", "G", "Y", "P"};

// A green nine-row level of stones; `blank(row, col)` cells are empty, `fixed(row, col)` static.
template <class Blank, class Fixed>
nlohmann::json level(Blank blank, Fixed fixed) {
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            if (blank(r, c))
                data.push_back(nullptr);
            else if (fixed(r, c))
                data.push_back({{"type", "static"}});
            else
                data.push_back({{"type", "stone"}, {"color", COLOURS[(r * 2 + c) % 5]}});
        }
    return {
        {"type", "green"}, {"height", 9}, {"level", 3}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
}

std::string code(int r, int c) {
    return CODES[(r * 2 + c) % 5];
}

// The "cells" of the last "[field] " line in the log.
nlohmann::json lastCells(const std::string& log) {
    const auto lines = nestora::test::fieldLines(log);
    return lines.empty() ? nullptr : lines.back()["cells"];
}

TEST(FieldFixture, StonesFallIntoTheGapsBelowThemAndAStaticBlockHoldsItsColumn) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    auto blank = [](int r, int c) { return (c == 2 && r >= 3 && r <= 5) || (c == 7 && (r == 4 || r == 5)); };
    auto fixed = [](int r, int c) { return c == 7 && r == 3; };
    const FieldRun run = runSettledField(dir, server, level(blank, fixed),
                                         "shot " + (dir / "field.png").string() +
                                             "\n"
                                             "field-fixture close\n"
                                             "expect-log \"FIELD LEVEL_INFO DESTROY\"\n");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto cells = lastCells(run.log);
    ASSERT_TRUE(cells.is_array()) << run.log;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            std::string expected = code(r, c);
            if (c == 2) expected = r < 3 ? "." : code(r < 6 ? r - 3 : r, c);
            if (c == 7 && r == 3) expected = "static";
            if (c == 7 && (r == 4 || r == 5)) expected = ".";
            EXPECT_EQ(cells[r][c], expected) << "row " << r << " column " << c;
        }
    EXPECT_NE(run.log.find("[field-fixture] ready"), std::string::npos);
    // The shot shows the stones' pictures: blue and green cells are blue and green at the
    // side of their emblem (the missing-picture square would be red).
    const auto shot = vexel::ImageDecoder::decodeFile(dir / "field.png");
    ASSERT_TRUE(shot && shot->width == 768 && shot->height == 1024);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::string cell = cells[r][c];
            if (cell != "B" && cell != "G") continue;
            const uint8_t* px = shot->at(69 + c * 70 + 10, 197 + r * 70 + 40);
            const int channel = cell == "B" ? 2 : 1;
            EXPECT_GT(px[channel], px[0]) << cell << " at row " << r << " column " << c;
        }
}

TEST(FieldFixture, ColumnsRightOfAnEmptyColumnEndOneToTheLeft) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    auto blank = [](int, int c) { return c == 4; };
    auto none = [](int, int) { return false; };
    // The log is written at the deactivation; the one step after it, a log-field without a
    // field, fails the script.
    const FieldRun run =
        runSettledField(dir, server, level(blank, none), "field-fixture close\ndeactivate\nlog-field\n");
    EXPECT_EQ(run.client.status, 1) << run.client.output;
    EXPECT_NE(run.log.find("FIELD LEVEL_INFO DESTROY"), std::string::npos) << run.log;
    const auto cells = lastCells(run.log);
    ASSERT_TRUE(cells.is_array()) << run.log;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::string expected = c < 4 ? code(r, c) : (c < 8 ? code(r, c + 1) : ".");
            EXPECT_EQ(cells[r][c], expected) << "row " << r << " column " << c;
        }
}

TEST(FieldFixture, ABadLevelFileOrAnEarlyFixtureFailsTheStep) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    std::ofstream(dir / "bad.json") << "{\"type\": \"purple\"}";
    std::ofstream(dir / "broken.json") << "{\"type\": ";
    const auto script = dir / "bad.txt";
    std::ofstream(script) << "field-fixture test\n";
    const ClientRun early =
        runClient("--headless --data-dir " + (dir / "early").string() + " --script " + script.string());
    EXPECT_EQ(early.status, 1);
    EXPECT_NE(early.output.find("the start assets are not in yet"), std::string::npos) << early.output;
    // After the start-up the reasons go to the game's log; the unit tests read them.
    for (const std::string file : {"bad.json", "broken.json"}) {
        std::ofstream(script) << "wait-for \"First lunch assets load in \" 180000\n"
                                 "wait-for \"Preloader remove\" 60000\n"
                                 "field-fixture "
                              << (dir / file).string() << "\n";
        const ClientRun run = runClient("--headless --data-dir " + (dir / "data").string() +
                                        " --server http://127.0.0.1:" + std::to_string(server.port()) +
                                        " --script " + script.string());
        EXPECT_EQ(run.status, 1) << file << "\n" << run.output;
    }
}

}  // namespace
