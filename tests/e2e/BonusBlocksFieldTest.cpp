// The special blocks on the bare field of the real client, against a local server: a spring's
// row, a bomb's ring and a ruby, with their looks before and after.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::fieldLines;
using nestora::test::FieldRun;
using nestora::test::LocalServer;
using nestora::test::pairlessCode;
using nestora::test::pairlessColour;
using nestora::test::runSettledField;
using nestora::test::TempDir;

// Nine rows of stones without equal neighbours but one pink pair; the top row holds a
// horizontal spring, a grid-covered stone and a key standing on a stone; the bottom row a frog,
// a bomb, a static block and a ruby, all on the field's bottom.
nlohmann::json specialLevel() {
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) data.push_back({{"type", "stone"}, {"color", pairlessColour(r, c)}});
    data[0] = {{"type", "spring"}, {"color", "red"}};
    data[3] = {{"type", "stone"}, {"color", "green"}, {"states", {"grid"}}};
    data[4] = {{"type", "key"}};
    data[4 * 9 + 7] = data[4 * 9 + 8] = {{"type", "stone"}, {"color", "pink"}};
    data[72 + 1] = {{"type", "iron"}};
    data[72 + 2] = {{"type", "bomb"}};
    data[72 + 3] = {{"type", "static"}};
    data[72 + 6] = {{"type", "ruby"}};
    return {
        {"type", "green"}, {"height", 9}, {"level", 3}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
}

TEST(BonusBlocksField, ASpringABombAndARubyClearWhatTheirRulesSay) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto before = (dir / "before.png").string(), after = (dir / "after.png").string();
    const FieldRun run = runSettledField(dir, server, specialLevel(),
                                         "wait 1000\n"
                                         "shot " +
                                             before +
                                             "\n"
                                             "tap-cell 0 0\n"
                                             "wait-settled 3000\n"
                                             "log-field\n"
                                             "tap-cell 2 8\n"
                                             "wait-settled 3000\n"
                                             "log-field\n"
                                             "tap-cell 6 8\n"
                                             "wait-settled 3000\n"
                                             "log-field\n"
                                             "shot " +
                                             after + "\n");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto lines = fieldLines(run.log);
    ASSERT_EQ(lines.size(), 4u) << run.log;
    const auto& start = lines[0]["cells"];
    EXPECT_EQ(start[0][0], "spring");
    EXPECT_EQ(start[0][3], "grid");
    EXPECT_EQ(start[0][4], "key");
    EXPECT_EQ(start[8][2], "bomb");
    EXPECT_EQ(start[8][6], "ruby");

    // The spring's row: only the peeled stone and the key, which refuses the spring, are left.
    const auto& sprung = lines[1]["cells"];
    EXPECT_EQ(sprung[0], (nlohmann::json{".", ".", ".", "G", "key", ".", ".", ".", "."}));
    for (int r = 1; r < 9; ++r) EXPECT_EQ(sprung[r], start[r]) << "row " << r;

    // The bomb's ring went but the static block; columns 1 and 2 fell two rows, column 3 one
    // (the peeled stone with it), the key stands on its stone.
    const auto& blasted = lines[2]["cells"];
    EXPECT_EQ(blasted[8][3], "static");
    EXPECT_EQ(blasted[0][3], ".");
    EXPECT_EQ(blasted[1][3], "G");
    EXPECT_EQ(blasted[0][4], "key");
    for (int c : {1, 2}) {
        EXPECT_EQ(blasted[1][c], ".") << c;
        EXPECT_EQ(blasted[2][c], ".") << c;
        for (int r = 3; r < 9; ++r) EXPECT_EQ(blasted[r][c], pairlessCode(r - 2, c)) << r << " " << c;
    }
    for (int r = 2; r < 8; ++r) EXPECT_EQ(blasted[r][3], pairlessCode(r - 1, 3)) << r;

    // The ruby went alone: only its column came down one row.
    const auto& last = lines[3]["cells"];
    EXPECT_EQ(last[1][6], ".");
    for (int r = 2; r < 9; ++r) EXPECT_EQ(last[r][6], pairlessCode(r - 1, 6)) << r;
    for (int c : {0, 1, 2, 3, 4, 5, 7, 8}) {
        for (int r = 0; r < 9; ++r) EXPECT_EQ(last[r][c], blasted[r][c]) << r << " " << c;
    }

    // The pictures differ where the bomb and the ruby stood.
    auto a = vexel::ImageDecoder::decodeFile(before), b = vexel::ImageDecoder::decodeFile(after);
    ASSERT_TRUE(a && b);
    for (int c : {2, 6}) {
        const int x = 69 + c * 70 + 35, y = 197 + 8 * 70 + 35;
        EXPECT_NE(std::memcmp(a->at(x, y), b->at(x, y), 3), 0) << c;
    }
}

}  // namespace
