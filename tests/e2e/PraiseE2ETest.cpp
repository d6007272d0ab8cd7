// Praise and the flying score in a level played by a headless client against a local server:
// a group of 14 shows the word "popup" in the middle of the screen and its number "score".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

/// A pink level of 12 rows, played from its top window (rows 0 to 8): row 8 and the first five
/// cells of row 7 are red (a group of 14); the rest is a chequer of yellow and green with one
/// nestling at the top.
std::string writeTallPinkLevel(const fs::path& path) {
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 9; ++c) {
            if (r == 0 && c == 4) {
                cells.push_back({{"type", "nestling"}});
                continue;
            }
            std::string colour = (r + c) % 2 == 0 ? "yellow" : "green";
            if (r == 8 || (r == 7 && c < 5)) colour = "red";
            cells.push_back({{"type", "stone"}, {"color", colour}});
        }
    const nlohmann::json level{{"type", "pink"},
                               {"height", 12},
                               {"eggsCount", 1},
                               {"colors", {"red", "green", "yellow"}},
                               {"starPoints", {9000, 6000, 3000}},
                               {"fieldData", cells}};
    std::ofstream(path) << level.dump();
    return path.string();
}

TEST(PraiseE2E, AGroupOfFourteenShowsItsWordAndItsFlyingScore) {
    TempDir dir;
    LocalServer server{dir};
    ASSERT_GT(server.port(), 0) << server.log();
    const auto shot = dir / "popup.png";
    const std::string level = writeTallPinkLevel(dir / "pink.json");
    // The word is at its full size 0.3 s after the tap (nine frames).
    const ProgressRun r = runScript(dir / "data", server,
                                    "wait-for \"Preloader remove\" 60000\nplay-level 1 " + level +
                                        "\nlog-field\ntap-cell 0 8\nframes 9\nexpect-name popup\n"
                                        "expect-name score\nshot " +
                                        shot.string() +
                                        "\nlog-field\nwait 1200\nexpect-no-name popup\nexpect-name score\n"
                                        "wait 1500\nexpect-no-name score\ndeactivate\n",
                                    "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(fs::exists(shot));
    const auto before = r.log.find("[field] {");
    const auto after = r.log.find("[field] {", before + 1);
    ASSERT_NE(after, std::string::npos) << r.log;
    const auto record = [&](std::size_t at) {
        const auto from = at + 8;
        return nlohmann::json::parse(r.log.substr(from, r.log.find('\n', from) - from), nullptr, false);
    };
    EXPECT_EQ(record(before)["cells"][8][0], "R") << "the group lies at the bottom of the window";
    EXPECT_EQ(record(after)["score"], 14 * 14 * 10) << "the group of 14 was removed";
}

}  // namespace
