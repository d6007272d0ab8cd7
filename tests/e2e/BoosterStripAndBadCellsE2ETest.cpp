// The kept script tests/e2e/scripts/booster-strip-and-bad-cells.txt on the real client against a
// local server, with no test option: the dead field's booster offer shows the booster strip and
// its arrows step it; a level file with every kind of bad cell is played to its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::LocalServer;
using nestora::test::TempDir;

const fs::path SCRIPTS = fs::path(NESTORA_SOURCE_DIR) / "tests" / "e2e" / "scripts";

/// How many pixels of a band of rows differ between two shots.
int64_t differingPixels(const fs::path& a, const fs::path& b, int top, int bottom) {
    const auto one = vexel::ImageDecoder::decodeFile(a);
    const auto two = vexel::ImageDecoder::decodeFile(b);
    if (!one || !two || one->width != two->width || one->height != two->height) return -1;
    int64_t n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, one->height); ++y)
        for (int x = 0; x < one->width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(one->at(x, y)[c] - two->at(x, y)[c]) > 8) {
                    ++n;
                    break;
                }
    return n;
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(BoosterStripAndBadCells, TheStripStepsByItsArrowsAndTheBadLevelIsPlayedToItsEnd) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    for (const char* level : {"bad-cells-level.json", "dead-field-level.json", "huge-height-level.json"})
        fs::copy_file(SCRIPTS / level, dir / level);
    // The script names its level files and shots relative to the folder it runs in.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const auto run =
        nestora::test::runClient("--headless --data-dir " + (dir / "data").string() +
                                 " --server http://127.0.0.1:" + std::to_string(server.port()) +
                                 " --script " + (SCRIPTS / "booster-strip-and-bad-cells.txt").string());
    fs::current_path(before);
    const std::string log = nestora::test::readFile(dir / "data" / "documents" / "NestoraLog.txt");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log;

    // The strip's band of the offer (it stands 110 points below the dialog's middle) changes with
    // each arrow and comes back with the other.
    const int band = 1024 / 2 + 110;
    // (The dialog's own glints differ a little between any two shots.)
    const int64_t right =
        differingPixels(dir / "strip-start.png", dir / "strip-right.png", band - 70, band + 70);
    const int64_t back =
        differingPixels(dir / "strip-start.png", dir / "strip-back.png", band - 70, band + 70);
    EXPECT_GT(right, 5000);
    EXPECT_GE(back, 0);
    EXPECT_LT(back * 10, right) << back << " of " << right;

    // One line for each bad thing of the level file, however often the level's record is read.
    for (const char* line :
         {"[BlockFactory] cell 64: colour 42 is none of the stones' colours",
          "block type 7 is unknown: a stone in its place", "block type null is unknown",
          "block type \"ghost\" is unknown", "colour \"purple\" is none of the stones' colours",
          "[LevelInfo] random block {\"type\":\"ghost2\"} is no block the field can build",
          "[LevelInfo] 1 level colours are none of the stones' colours",
          "[LevelInfo] level height 1000000000 cut to 100"})
        EXPECT_EQ(countOf(log, line), 1u) << line << "\n" << log;
    // The huge level, then the bad cells' level before and after the tap.
    const auto fields = nestora::test::fieldLines(log);
    ASSERT_EQ(fields.size(), 3u) << log;
    EXPECT_EQ(fields[0]["realHeight"], 100);
    // Every bad cell of the two bottom rows is a stone now (a letter), beside the fixed blocks.
    const std::vector<std::string> stones = {"R", "B"};
    for (const auto& [row, col] :
         std::vector<std::pair<int, int>>{{7, 1}, {7, 3}, {8, 0}, {8, 2}, {8, 4}, {8, 6}})
        EXPECT_NE(std::find(stones.begin(), stones.end(), fields[1]["cells"][row][col].get<std::string>()),
                  stones.end())
            << row << " " << col << ": " << fields[1]["cells"][row][col];
    EXPECT_EQ(fields[2]["cells"][8][8], ".") << "the corner's pair went";
    EXPECT_GT(fields[2]["score"].get<int>(), 0);
    EXPECT_EQ(log.find("json.exception"), std::string::npos) << "no type error escaped";
    for (const char* shot :
         {"strip-start.png", "strip-right.png", "strip-back.png", "bad-cells.png", "bad-cells-end.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    if (const char* keep = std::getenv("NESTORA_KEEP_SHOTS"))
        for (const char* shot :
             {"strip-start.png", "strip-right.png", "strip-back.png", "bad-cells.png", "bad-cells-end.png"})
            fs::copy_file(dir / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);
}

}  // namespace
