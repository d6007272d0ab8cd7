// The golden level's frog on a local server: it falls through a wide opening of the bottom row
// onto the floor, and a single empty cell holds it in the notch.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::ClientRun;
using nestora::test::LocalServer;
using nestora::test::runClient;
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
    const auto at = log.rfind("[field] {");
    if (at == std::string::npos) return nullptr;
    const auto end = log.find('\n', at);
    const auto line = nlohmann::json::parse(log.substr(at + 8, end - at - 8), nullptr, false);
    return line.is_object() && line.contains("frog") ? line["frog"] : nullptr;
}

struct GoldenRun {
    ClientRun client;
    std::string log;
    vexel::PixelBuffer shot;
};

GoldenRun runGolden(const TempDir& dir, const LocalServer& server, const std::string& rest) {
    std::ofstream(dir / "golden.json") << goldenLevel(rest).dump();
    const auto script = dir / "golden.txt";
    std::ofstream(script) << "wait-for \"First lunch assets load in \" 180000\n"
                             "wait-for \"Preloader remove\" 60000\n"
                             "field-fixture "
                          << (dir / "golden.json").string()
                          << "\n"
                             "wait-for \"[field-fixture] ready\" 30000\n"
                             "wait 6000\n"
                             "log-field\n"
                             "shot "
                          << (dir / "golden.png").string() << "\ndeactivate\n";
    GoldenRun run;
    run.client = runClient("--headless --data-dir " + (dir / "data").string() +
                           " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script " +
                           script.string());
    run.log = nestora::test::readFile(dir / "data" / "documents" / "NestoraLog.txt");
    if (auto pixels = vexel::ImageDecoder::decodeFile(dir / "golden.png")) run.shot = std::move(*pixels);
    return run;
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
    const GoldenRun run = runGolden(dir, server, "...SSS");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto frog = lastFrog(run.log);
    ASSERT_TRUE(frog.is_object()) << run.log;
    EXPECT_EQ(frog["win"], true);
    EXPECT_NEAR(frog["y"].get<double>(), 555, 3);
    EXPECT_NEAR(frog["x"].get<double>(), 315, 40);
    ASSERT_FALSE(run.shot.empty());
    EXPECT_GT(frogPixels(run.shot, frog["x"].get<double>(), frog["y"].get<double>()), 60);
}

TEST(GoldenLevel, ASingleEmptyCellHoldsTheFrogInTheNotch) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const GoldenRun run = runGolden(dir, server, "S.SSSS");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    const auto frog = lastFrog(run.log);
    ASSERT_TRUE(frog.is_object()) << run.log;
    EXPECT_EQ(frog["win"], false);
    EXPECT_NEAR(frog["y"].get<double>(), 505, 3);
    EXPECT_NEAR(frog["x"].get<double>(), 315, 3);
    ASSERT_FALSE(run.shot.empty());
    EXPECT_GT(frogPixels(run.shot, frog["x"].get<double>(), frog["y"].get<double>()), 60);
}

}  // namespace
