// The tutorial overlay in the running game against a local server: the first level's shade,
// hand and tip; a move under the shade; the end-of-level banner that ends it; the spoon lesson.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

const char* const START = "wait-for \"Preloader remove\" 60000\n";

/// A green level with a green group of exactly 14 (rows 7 and 8, columns 1 to 7) and a red
/// pair at the top left that keeps the field alive after it; the rest a chequer of red and blue.
std::string writeFirstLevel(const std::filesystem::path& path) {
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            std::string colour = (r + c) % 2 == 0 ? "red" : "blue";
            if (r >= 7 && c >= 1 && c <= 7) colour = "green";
            if (r == 0 && c == 1) colour = "red";
            cells.push_back({{"type", "stone"}, {"color", colour}});
        }
    std::ofstream(path) << nlohmann::json{
        {"type", "green"},
        {"height", 9},
        {"starPoints", {4500, 3000, 1000}},
        {"fieldData", cells}}.dump();
    return path.string();
}

class TutorialE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }
    ProgressRun run(const std::string& script) {
        return runScript(dir / "data", server, std::string(START) + script + "deactivate\n", "");
    }

    TempDir dir;
    LocalServer server{dir};
};

TEST_F(TutorialE2E, TheFirstLevelShadesItsGroupAndThePlayersMoveEndsIt) {
    const std::string level = writeFirstLevel(dir / "level.json");
    const auto shade = dir / "shade.png";
    const ProgressRun r = run("play-level 1 " + level + "\nwait 600\nshot " + shade.string() +
                              "\ntap-cell 1 8\nwait-settled 5000\nlog-field\nend-level won\nwait 1500\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_TRUE(r.has("SHOW TUTOR id_mask = 12 nextStep = 0")) << r.log;
    EXPECT_FALSE(r.has("[TutorialBase] nothing to frame"));
    EXPECT_TRUE(std::filesystem::file_size(shade) > 0);
    // The move on the framed group ends the lesson before the field has settled, long before
    // the banner. (The level the first run starts by itself shows it too and ends it when
    // play-level leaves that level.)
    const auto shown = r.log.rfind("SHOW TUTOR id_mask = 12 nextStep = 0");
    const auto finished = r.log.find("Tutorial finished.", shown);
    const auto field = r.log.find("] [field] {", shown);
    ASSERT_NE(finished, std::string::npos);
    ASSERT_NE(field, std::string::npos);
    EXPECT_LT(finished, field);
    const auto json = r.log.find('{', field);
    const auto logged =
        nlohmann::json::parse(r.log.substr(json, r.log.find('\n', json) - json), nullptr, false);
    EXPECT_GT(logged.value("score", 0), 0) << "the move played";
}

// A level whose data holds nothing the lesson frames: the tap plays and Back reaches the game.
TEST_F(TutorialE2E, AnEmptyLessonKeepsNeitherTheTapNorTheBackKey) {
    nlohmann::json cells = nlohmann::json::array();
    const char* colours[] = {"red", "blue", "yellow"};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            cells.push_back({{"type", "stone"}, {"color", colours[(r / 2 + c / 2) % 3]}});
    const auto level = dir / "plain.json";
    std::ofstream(level) << nlohmann::json{
        {"type", "green"},
        {"height", 9},
        {"starPoints", {4500, 3000, 1000}},
        {"fieldData", cells}}.dump();
    const ProgressRun r =
        run("play-level 1 " + level.string() +
            "\nwait 800\ntap-cell 0 0\nwait-settled 5000\nlog-field\nkey Back\nwait 1000\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    const auto empty = r.log.rfind("[TutorialBase] nothing to frame id 12 sub-step 0");
    ASSERT_NE(empty, std::string::npos) << r.log;
    const auto field = r.log.find("] [field] {", empty);
    ASSERT_NE(field, std::string::npos);
    EXPECT_EQ(r.log.substr(r.log.find("\"cells\":[[", field), 17), "\"cells\":[[\".\",\".\"")
        << "the 2 x 2 group at the top left was taken";
    EXPECT_NE(r.log.find("[SHOW DIALOG] SHOW_QUIT", field), std::string::npos)
        << "Back opened the quit question";
}

TEST_F(TutorialE2E, TheSpoonLessonFramesItsCarouselButton) {
    const ProgressRun r = run("debug-open-level 9\nwait 2000\nplay-level 9\nwait 800\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_TRUE(r.has("SHOW TUTOR id_mask = 92 nextStep = 0")) << r.log;
    EXPECT_FALSE(r.has("[TutorialBase] nothing to frame")) << "the carousel's spoon button is there";
}

}  // namespace
