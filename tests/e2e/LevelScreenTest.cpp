// A level played on its screen by a headless script against a local server: the start dialog's
// play button, the goal notice before play, the level's own end booking the level.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/PictureCompare.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::blueLevel;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nestora::test::wonLevel;

// Plays levels in the real client by script against a local server, then judges a run by its exit
// status, its log, the progress it booked or a screenshot. The fixture supplies the server and a
// level file, and run() sets a test's steps between the wait for the start-up and the closing
// steps. Field records from the log and the shipped price tables are read as JSON, so scores,
// moves and coins are compared as numbers.
const char* const START = "wait-for \"Preloader remove\" 60000\n";

class LevelScreenE2E : public ::testing::Test {
protected:
    // The port stays 0 when the server exits or does not report listening in time; a fatal failure
    // here keeps the test body from running.
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }
    // The log-progress step follows the test's own steps, so it logs the state they left. The data
    // folder is fixed, so a second run in the same test carries on from the first one's data and
    // is not a new player.
    ProgressRun run(const std::string& script) {
        return runScript(dir / "data", server, std::string(START) + script + "log-progress\ndeactivate\n",
                         "");
    }

    // Must stay the first member: the server's files and the level file are made in this folder,
    // and members are built in this order and destroyed in reverse.
    TempDir dir;
    LocalServer server{dir};
    std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
};

// A catalogue of the shipped content.
nlohmann::json shipped(const std::string& name) {
    std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/content/data/figures/" + name);
    return nlohmann::json::parse(in, nullptr, false);
}

// The "[field] " records the script logged, in order.
std::vector<nlohmann::json> fieldRecords(const std::string& log) {
    std::vector<nlohmann::json> out;
    for (auto at = log.find("] [field] {"); at != std::string::npos; at = log.find("] [field] {", at + 1)) {
        // The searched text is 11 characters long and ends in the brace, so the JSON begins 10
        // further on. After a last line without a newline, find gives npos and substr simply runs
        // to the end of the log.
        const auto from = at + 10;
        out.push_back(nlohmann::json::parse(log.substr(from, log.find('\n', from) - from), nullptr, false));
    }
    return out;
}

TEST_F(LevelScreenE2E, TapsScoreTheirGroupsAfterTheNoticeAndTheLevelsOwnEndBooksIt) {
    const auto shot = dir / "play.png";
    const ProgressRun r = run("play-level 1 " + levelFile +
                              "\nlog-field\ntap-cell 0 7\nwait-settled 5000\nlog-field\n"
                              "tap-cell 3 5\nwait-settled 5000\nlog-field\nshot " +
                              shot.string() +
                              "\nwait 1000\ntap-name PANEL_5_MOVES\nwait 500\nlog-field\n"
                              "end-level won 4640 3\nexpect-level-end won\nwait 3000\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const auto notice = r.log.find("[SHOW DIALOG] menuInformation");
    // The start-up can begin a level without a play-level step, as the last test relies on, so the
    // last start in the log is the one compared. Without the check against npos, a missing start
    // would pass the comparison, npos being the largest value.
    const auto start = r.log.rfind("Field.start()");
    ASSERT_NE(notice, std::string::npos);
    ASSERT_NE(start, std::string::npos);
    EXPECT_LT(notice, start) << "a 9-row level shows its notice before play";
    const auto fields = fieldRecords(r.log);
    ASSERT_EQ(fields.size(), 4u) << r.log;
    EXPECT_EQ(fields[0]["moves"], 7);
    EXPECT_EQ(fields[0]["score"], 0);
    EXPECT_EQ(fields[0]["cells"][7][0], "R");
    EXPECT_EQ(fields[0]["cells"][3][8], "B");
    EXPECT_EQ(fields[1]["score"], 4000) << "20 stones: 20 x 20 x 10";
    EXPECT_EQ(fields[2]["score"], 4640) << "and 8 more: 8 x 8 x 10";
    EXPECT_EQ(fields[2]["moves"], 5);
    // At 5 moves the score panel offers more; its plate buys the shipped count at the shipped price.
    EXPECT_EQ(fields[3]["moves"], 5 + shipped("prices.json")["count_step_add"].get<int>());
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(r.has("Вы выиграли!!!"));
    const nlohmann::json booked = wonLevel(r.progress(), 1, 1);
    ASSERT_TRUE(booked.is_object()) << r.progress().dump();
    EXPECT_EQ(booked["score"], 4640);
    EXPECT_EQ(booked["star"], 3);
    // Stays -1 when the table has no add_moves row, which the check after the loop turns into a
    // failure.
    int32_t price = -1;
    for (const auto& row : shipped("money.json"))
        if (row.value("for", "") == "add_moves") price = row["price"].get<int>();
    ASSERT_GT(price, 0);
    EXPECT_EQ(r.progress()["c"], shipped("prices.json")["start_game"].get<int>() - price)
        << "the coins dropped by the moves' price";
}

TEST_F(LevelScreenE2E, ALevelOfOneMoveEndsWonByItself) {
    std::ofstream(dir / "one.json") << blueLevel(1).dump();
    const ProgressRun r = run("play-level 1 " + (dir / "one.json").string() +
                              "\ntap-cell 0 7\nexpect-level-end won 20000\nwait 3000\n");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(r.has("Вы выиграли!!!")) << "the end of the moves with the goal met is a win";
    const nlohmann::json booked = wonLevel(r.progress(), 1, 1);
    ASSERT_TRUE(booked.is_object()) << r.progress().dump();
    EXPECT_EQ(booked["score"], 4000);
    EXPECT_EQ(booked["star"], 2);
}

TEST_F(LevelScreenE2E, ALostLevelEndsRedAndAWrongExpectationFailsTheScript) {
    const ProgressRun lost = run("play-level 1 " + levelFile + "\nend-level lost\nexpect-level-end lost\n");
    ASSERT_EQ(lost.run.status, 0) << lost.run.output << "\n" << lost.log;
    EXPECT_TRUE(lost.has("Поражение!"));
    EXPECT_FALSE(wonLevel(lost.progress(), 1, 1).is_object()) << lost.progress().dump();
    // The same lost level with the opposite expectation must exit with 1, which shows that
    // expect-level-end really can fail a run.
    const ProgressRun wrong =
        run("play-level 1 " + levelFile + "\nend-level lost\nexpect-level-end won 3000\n");
    EXPECT_EQ(wrong.run.status, 1) << wrong.log;
}

TEST_F(LevelScreenE2E, ABadLevelFileFailsTheStep) {
    std::ofstream(dir / "bad.json") << R"({"type": "purple", "height": 9})";
    const ProgressRun r = run("play-level 1 " + (dir / "bad.json").string() + "\n");
    EXPECT_EQ(r.run.status, 1);
}

TEST_F(LevelScreenE2E, OnATallPortraitStageTheLocationsBackgroundReachesUpToTheScorePanel) {
    // 720 x 1280 is higher than the 1024 px design: the level screen stands lower, and the rows
    // between the score panel and the field showed the bare stage, black.
    const auto shot = dir / "tall.png";
    // Calls runScript directly because run() passes no extra arguments and this test needs its own
    // window size.
    const ProgressRun r =
        runScript(dir / "tall", server,
                  std::string(START) + "wait-for \"Field.start()\" 60000\nwait 3000\nshot " + shot.string() +
                      "\ndeactivate\n",
                  "--size 720x1280");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    // The helper takes two pictures; the same one is given twice and the second pixel ignored. A
    // pixel counts as black when its channels add up to less than 40: 13 + 13 + 13 does, 14 + 13 +
    // 13 does not.
    const double black = nestora::test::shareOfPixels(
        shot, shot, 170, 235, [](const uint8_t* p, const uint8_t*) { return p[0] + p[1] + p[2] < 40; });
    EXPECT_LT(black, 0.02) << "of the rows between the score panel and the field";
}

}  // namespace
