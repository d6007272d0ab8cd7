// Nestlings, mould and paint on the bare field of the real client, against a local server: a
// bird saved at the start, a paint dragged over two stones, a bird caught in a cage, freed by a
// spring and brought down, and a mould spreading once a move.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::fieldLines;
using nestora::test::FieldRun;
using nestora::test::LocalServer;
using nestora::test::pairlessColour;
using nestora::test::runSettledField;
using nestora::test::TempDir;

nlohmann::json& cell(nlohmann::json& data, int column, int row) {
    return data[static_cast<size_t>(row * 9 + column)];
}

// Nine pairless rows with: a nestling on the field's bottom (4, 8); a red paint (1, 1) beside a
// blue and a yellow stone; a lone mould (3, 2); in column 8 a nestling (8, 5) over a pink pair
// (row 6), a cage (8, 7) on a stone, a red horizontal spring (7, 7) beside it and a pink pair
// on the bottom (row 8).
nlohmann::json rescueLevel() {
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) data.push_back({{"type", "stone"}, {"color", pairlessColour(r, c)}});
    cell(data, 4, 8) = {{"type", "nestling"}, {"name", "pinguin"}};
    cell(data, 1, 1) = {{"type", "paint"}, {"color", "red"}};
    cell(data, 3, 2) = {{"type", "chestnut"}};
    cell(data, 8, 5) = {{"type", "nestling"}, {"name", "owl"}};
    cell(data, 7, 6) = cell(data, 8, 6) = {{"type", "stone"}, {"color", "pink"}};
    cell(data, 8, 7) = {{"type", "empty_box"}};
    cell(data, 7, 7) = {{"type", "spring"}, {"color", "red"}};
    cell(data, 7, 8) = cell(data, 8, 8) = {{"type", "stone"}, {"color", "pink"}};
    return {{"type", "pink"},   {"height", 9}, {"level", 5},
            {"eggsCount", 2},   {"steps", 20}, {"starPoints", {100, 200, 300}},
            {"fieldData", data}};
}

int countOf(const nlohmann::json& cells, const std::string& code) {
    int n = 0;
    for (const auto& row : cells)
        for (const auto& c : row) n += c == code ? 1 : 0;
    return n;
}

TEST(NestlingMouldPaintField, BirdsAreSavedPaintSpreadsAndAMouldGrowsOncePerMove) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto shot = [&](const char* name) { return "shot " + (dir / name).string() + "\n"; };
    const FieldRun run = runSettledField(dir, server, rescueLevel(),
                                         "wait 300\n" + shot("start.png") +
                                             "drag-cells 1 1 2 1 3 1\n"
                                             "wait 500\n"
                                             "wait-settled 3000\n"
                                             "log-field\n"
                                             "tap-cell 7 6\n"
                                             "wait-settled 3000\n"
                                             "wait 1000\n"
                                             "log-field\n" +
                                             shot("caged.png") +
                                             "tap-cell 7 7\n"
                                             "wait-settled 3000\n"
                                             "wait 1000\n"
                                             "log-field\n"
                                             "tap-cell 7 8\n"
                                             "wait 200\n" +
                                             shot("running.png") +
                                             "wait-settled 6000\n"
                                             "wait 3000\n"
                                             "log-field\n" +
                                             shot("end.png"));
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto lines = fieldLines(run.log);
    ASSERT_EQ(lines.size(), 5u) << run.log;

    // The bird on the bottom was saved at the start; its column came down a row.
    const auto& start = lines[0];
    EXPECT_EQ(start["eggs"], 1);
    EXPECT_EQ(start["cells"][0][4], ".");
    EXPECT_EQ(start["cells"][8][8], "P");
    EXPECT_EQ(countOf(start["cells"], "chestnut"), 1);

    // The paint went over (2, 1) and (3, 1): both red, the paint a red 2.
    const auto& painted = lines[1]["cells"];
    EXPECT_EQ(painted[1][1], "R2");
    EXPECT_EQ(painted[1][2], "R");
    EXPECT_EQ(painted[1][3], "R");
    EXPECT_EQ(lines[1]["moves"], start["moves"]) << "painting spends no move";
    EXPECT_EQ(countOf(painted, "chestnut"), 1) << "and spreads no mould";

    // The pink pair went: the owl fell into the cage, which closed round it.
    const auto& caged = lines[2]["cells"];
    EXPECT_EQ(caged[7][8], "box");
    EXPECT_EQ(countOf(caged, "empty_box"), 0);
    EXPECT_EQ(countOf(caged, "chestnut"), 2) << "one new mould for the move";

    // The spring's row peeled the cage; the bird still stands on the stone.
    const auto& freed = lines[3]["cells"];
    EXPECT_EQ(freed[7][8], "nestling");
    EXPECT_EQ(lines[3]["eggs"], 1);
    EXPECT_EQ(countOf(freed, "chestnut"), 3);

    // The pair under it went: the owl reached the bottom and ran off, saved.
    const auto& end = lines[4];
    EXPECT_EQ(end["eggs"], 2);
    EXPECT_EQ(countOf(end["cells"], "nestling"), 0);
    EXPECT_EQ(countOf(end["cells"], "chestnut"), 4);

    // The pictures show the bird in the cage: the cage's cell looks different once it holds it.
    auto a = vexel::ImageDecoder::decodeFile((dir / "start.png").string());
    auto b = vexel::ImageDecoder::decodeFile((dir / "caged.png").string());
    ASSERT_TRUE(a && b);
    int changed = 0;
    for (int y = 197 + 7 * 70; y < 197 + 8 * 70; ++y)
        for (int x = 69 + 8 * 70; x < 69 + 9 * 70; ++x)
            changed += std::memcmp(a->at(x, y), b->at(x, y), 3) != 0;
    EXPECT_GT(changed, 300) << "of 4900 pixels";
}

}  // namespace
