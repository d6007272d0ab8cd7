// The ruby's destroy clip on the bare field of the real client: its star spiral shows while
// the lotus goes and is gone with the clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::FieldRun;
using nestora::test::LocalServer;
using nestora::test::runSettledField;
using nestora::test::TempDir;

// Pairless stones of three colours without gold in them, and a ruby on the field's bottom (an
// active ruby: it stands on the ground).
nlohmann::json rubyLevel() {
    static const char* const colours[] = {"red", "blue", "green"};
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) data.push_back({{"type", "stone"}, {"color", colours[(r + c) % 3]}});
    data[72 + 4] = {{"type", "ruby"}};
    return {
        {"type", "green"}, {"height", 9}, {"level", 3}, {"starPoints", {100, 200, 300}}, {"fieldData", data}};
}

// Bright gold pixels (the star sparkles) in a square around a stage point, above row `bottom`.
int goldPixels(const vexel::PixelBuffer& shot, int cx, int cy, int half, int bottom = 1 << 30) {
    int n = 0;
    for (int y = cy - half; y < std::min(cy + half, bottom); ++y)
        for (int x = cx - half; x < cx + half; ++x) {
            const uint8_t* p = shot.at(x, y);
            n += p[0] > 235 && p[1] > 190 && p[2] < 150;
        }
    return n;
}

TEST(RubyStarsField, TheRubysDestroyClipThrowsItsStarSpiralAndTakesItAway) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto before = (dir / "before.png").string(), after = (dir / "after.png").string();
    // The stars' sizes and paths are cosmetic draws, so one frame can catch the spiral thin:
    // three frames of the clip are looked at and the fullest counts.
    const std::string during[] = {(dir / "during1.png").string(), (dir / "during2.png").string(),
                                  (dir / "during3.png").string()};
    const FieldRun run =
        runSettledField(dir, server, rubyLevel(),
                        "wait 500\nshot " + before + "\ntap-cell 4 8\nframes 4\nshot " + during[0] +
                            "\nframes 3\nshot " + during[1] + "\nframes 3\nshot " + during[2] +
                            "\nwait-settled 3000\nwait 1000\nshot " + after + "\n");
    ASSERT_EQ(run.client.status, 0) << run.client.output << "\n" << run.log;
    auto a = vexel::ImageDecoder::decodeFile(before), c = vexel::ImageDecoder::decodeFile(after);
    ASSERT_TRUE(a && c);
    // The ruby's cell centre; the spiral reaches some 45 px out after seven frames.
    const int x = 69 + 4 * 70 + 35, y = 197 + 8 * 70 + 35;
    const int calm = goldPixels(*a, x, y, 90);
    int fullest = 0;
    for (const auto& shot : during) {
        auto b = vexel::ImageDecoder::decodeFile(shot);
        ASSERT_TRUE(b) << shot;
        fullest = std::max(fullest, goldPixels(*b, x, y, 90));
    }
    EXPECT_GT(fullest, calm + 60) << "stars around the ruby while it goes";
    // Below the field the map shows, whose road points carry gold numbers and sparkles.
    const int fieldBottom = 197 + 9 * 70;
    EXPECT_LT(goldPixels(*c, x, y, 90, fieldBottom), goldPixels(*a, x, y, 90, fieldBottom) + 20)
        << "and none once the clip is over";
}

}  // namespace
