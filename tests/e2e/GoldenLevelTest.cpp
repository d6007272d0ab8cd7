// The golden level's frog on a local server: it falls through a wide opening of the bottom row
// onto the floor, and a single empty cell holds it in the notch.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::TempDir;

// Eight empty rows over a bottom row of a red pair, a blue stone and then the given cells.
nlohmann::json goldenLevel(const std::string& rest) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < 72; ++i) data.push_back(nullptr);
    data.push_back({{"type", "stone"}, {"color", "red"}});
    data.push_back({{"type", "stone"}, {"color", "red"}});
    data.push_back({{"type", "stone"}, {"color", "blue"}});
    for (char c : rest)
        data.push_back(c == 'S' ? nlohmann::json{{"type", "static"}} : nlohmann::json(nullptr));
    return {{"type", "golden"}, {"height", 9}, {"level", 5}, {"steps", 20}, {"starPoints", {100, 200, 300}},
            {"fieldData", data}};
}

// The "frog" of the last "[field] " line in the log.
nlohmann::json lastFrog(const std::string& log) {
    const auto lines = nestora::test::fieldLines(log);
    if (lines.empty()) return nullptr;
    const auto& line = lines.back();
    return line.is_object() && line.contains("frog") ? line["frog"] : nullptr;
}

struct GoldenRun {
    nestora::test::FieldRun run;
    vexel::PixelBuffer shot;
};

GoldenRun runGolden(const TempDir& dir, const LocalServer& server, const std::string& rest) {
    const auto shot = dir / "golden.png";
    GoldenRun golden{nestora::test::runFieldScript(dir, server, goldenLevel(rest),
                                                   "wait 6000\nlog-field\nshot " + shot.string() + "\n"),
                     {}};
    if (auto pixels = vexel::ImageDecoder::decodeFile(shot)) golden.shot = std::move(*pixels);
    return golden;
}

// Pixels of the shot around the frog's picture (the fixture's field stands at 69, 197) that are
// not the sky or grass behind it.
int frogPixels(const vexel::PixelBuffer& shot, double x, double y) {
    int yellow = 0;
    for (int dy = -60; dy <= 40; dy += 4)
        for (int dx = -70; dx <= 70; dx += 4) {
            const int px = static_cast<int>(69 + x) + dx, py = static_cast<int>(197 + y) + dy;
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
            const uint8_t* c = shot.at(px, py);
            // The frog's golden body: much more red and green than blue.
            yellow += c[0] > 180 && c[1] > 130 && c[2] < 120;
        }
    return yellow;
}

TEST(GoldenLevel, TheFrogFallsThroughAWideOpeningOntoTheFloor) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const GoldenRun golden = runGolden(dir, server, "...SSS");
    const auto& run = golden.run;
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto frog = lastFrog(run.log);
    ASSERT_TRUE(frog.is_object()) << run.log;
    EXPECT_EQ(frog["win"], true);
    EXPECT_NEAR(frog["y"].get<double>(), 555, 3);
    EXPECT_NEAR(frog["x"].get<double>(), 315, 40);
    ASSERT_FALSE(golden.shot.empty());
    EXPECT_GT(frogPixels(golden.shot, frog["x"].get<double>(), frog["y"].get<double>()), 60);
}

TEST(GoldenLevel, ASingleEmptyCellHoldsTheFrogInTheNotch) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const GoldenRun golden = runGolden(dir, server, "S.SSSS");
    const auto& run = golden.run;
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto frog = lastFrog(run.log);
    ASSERT_TRUE(frog.is_object()) << run.log;
    EXPECT_EQ(frog["win"], false);
    EXPECT_NEAR(frog["y"].get<double>(), 505, 3);
    EXPECT_NEAR(frog["x"].get<double>(), 315, 3);
    ASSERT_FALSE(golden.shot.empty());
    EXPECT_GT(frogPixels(golden.shot, frog["x"].get<double>(), frog["y"].get<double>()), 60);
}

}  // namespace
