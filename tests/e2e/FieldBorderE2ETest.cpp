// The field border on running levels against a local server: a tall pink level with the cloud
// shows its rows-left indicator and a big group fills the cloud; a yellow level shows its timer.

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
// The dialog key of an armed booster's panel.
const char* const PANEL_KEY = "show_ingame_booster_using";

// `rows` rows: a red group of exactly 14 (columns 0 and 1 of rows 0 to 6), a blue group in
// columns 7 and 8 so that the field is not left without a move, the rest a chequer of yellow
// and green that holds no group of its own.
nlohmann::json level(const std::string& type, int rows, bool cloud) {
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 9; ++c) {
            std::string colour = (r + c) % 2 ? "yellow" : "green";
            if (c < 2 && r < 7) colour = "red";
            if (c >= 7) colour = "blue";
            cells.push_back({{"type", "stone"}, {"color", colour}});
        }
    return {{"type", type},
            {"height", rows},
            {"steps", 20},
            {"eggsCount", 0},
            {"hasRocket", cloud},
            {"colorCount", 4},
            {"colors", {"red", "yellow", "green", "blue"}},
            {"starPoints", {90000, 60000, 30000}},
            {"fieldData", cells}};
}

class FieldBorderE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }
    ProgressRun run(const std::string& script) {
        return runScript(dir / "data", server, std::string(START) + script + "deactivate\n", "");
    }
    std::string write(const std::string& name, const nlohmann::json& record) {
        const auto path = dir / name;
        std::ofstream(path) << record.dump();
        return path.string();
    }

    TempDir dir;
    LocalServer server{dir};
};

TEST_F(FieldBorderE2E, ATallCloudLevelShowsItsIndicatorAndAGroupOfFourteenChargesTheCloud) {
    const auto before = dir / "border-tall.png";
    const auto charged = dir / "border-charged.png";
    const std::string file = write("pink.json", level("pink", 12, true));
    const ProgressRun r = run(
        "play-level 1 " + file + "\nwait-settled 8000\nexpect-name LEVEL_INDIKATOR\n" +
        "expect-name TUCHA_INACTIVE\nexpect-no-name TUCHA_ADD_PLASHKA2\nshot " + before.string() +
        "\nlog-field\ntap-cell 0 4\nwait-settled 8000\nwait 1000\nlog-field\n" +
        "expect-name TUCHA_ADD_PLASHKA2\nexpect-name TUCHA_ANGRY\nshot " + charged.string() +
        // A tap on the charged cloud (its middle on the 768 x 1024 stage) arms the rocket: its panel opens.
        "\nexpect-no-name BTN_BLUE\ntap 385 235\nwait 1500\nexpect-name BTN_BLUE\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(std::filesystem::exists(before));
    EXPECT_TRUE(std::filesystem::exists(charged));
    EXPECT_EQ(r.log.find("[IngameBorder]"), std::string::npos) << "the shipped border has its top piece";
    const auto panel = r.log.find("[SHOW DIALOG] " + std::string(PANEL_KEY));
    EXPECT_NE(panel, std::string::npos) << "the cloud's tap opened the rocket's panel";
    if (const char* keep = std::getenv("NESTORA_KEEP_SHOTS")) {
        std::filesystem::copy_file(before, std::filesystem::path(keep) / before.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(charged, std::filesystem::path(keep) / charged.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(FieldBorderE2E, AYellowLevelShowsItsRowTimerAndNoIndicator) {
    const auto shot = dir / "border-yellow.png";
    const std::string file = write("yellow.json", level("yellow", 6, false));
    const ProgressRun r =
        run("play-level 1 " + file + "\nwait 2000\nexpect-name TIMER\n" +
            "expect-no-name LEVEL_INDIKATOR\nexpect-no-name TUCHA_INACTIVE\nshot " + shot.string() + "\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(std::filesystem::exists(shot));
    if (const char* keep = std::getenv("NESTORA_KEEP_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
