// The level checker and the client agree: the greedy player's taps, replayed on the real
// client's field with the same seed, end the level where the checker ended it, with the same
// field left: level 1 (a fixed field) and level 8 (moves, the blue refill and its nestlings,
// at the difficulty a new player's client plays, 0); and level 1 played on its own screen from
// the shipped content ends won.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runClient;
using nestora::test::runScript;
using nestora::test::TempDir;

struct Replay {
    int level;
    std::string checkerOptions;
    std::string end;
};

std::string runChecker(const std::string& arguments, const std::string& errors) {
    const std::string command = std::string(NESTORA_LEVELCHECK) + " " + arguments + " 2>" + errors;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// The JSON of the last "[field] " line of a text.
nlohmann::json lastField(const std::string& text) {
    const auto at = text.rfind("[field] {");
    if (at == std::string::npos) return nullptr;
    const auto end = text.find('\n', at);
    return nlohmann::json::parse(text.substr(at + 8, end - at - 8), nullptr, false);
}

class LevelCheckerAgreement : public ::testing::TestWithParam<Replay> {};

TEST_P(LevelCheckerAgreement, TheClientEndsTheLevelWhereTheCheckerDid) {
    const Replay& replay = GetParam();
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();

    const auto errors = (dir / "checker.txt").string();
    const std::string taps =
        runChecker("--moves " + std::to_string(replay.level) + " --seed 1 " + replay.checkerOptions +
                       " " NESTORA_SOURCE_DIR "/content/data/levels",
                   errors);
    const std::string report = nestora::test::readFile(errors);
    const std::string name = "location-1-level-" + std::to_string(replay.level);
    ASSERT_NE(report.find(name + ": won"), std::string::npos) << report;
    ASSERT_NE(report.find("end " + replay.end), std::string::npos) << report;
    const auto checkerField = lastField(report);
    ASSERT_TRUE(checkerField.is_object()) << report;
    std::istringstream lines(taps);
    int col = -1, row = -1;
    ASSERT_TRUE(lines >> col >> row) << taps;
    if (replay.level == 1) {
        // The first tap is in the green group of 14 the first level's tutorial frames.
        EXPECT_LE(col, 6);
        EXPECT_GE(row, 7);
    }

    // The level as the game hands it out: its location and number written in.
    std::ifstream in(NESTORA_SOURCE_DIR "/content/data/levels/location_1/" + name + ".json");
    auto record = nlohmann::json::parse(in);
    record["location"] = 1;
    record["loc"] = 1;
    record["level"] = replay.level;
    std::ofstream(dir / "level.json") << record.dump();
    std::ostringstream script;
    script << "wait-for \"First lunch assets load in \" 180000\n"
              "wait-for \"Preloader remove\" 60000\n"
              "field-fixture "
           << (dir / "level.json").string()
           << "\n"
              "wait-for \"[field-fixture] ready\" 30000\n"
              "wait-settled 3000\n";
    std::istringstream all(taps);
    while (all >> col >> row) script << "tap-cell " << col << " " << row << "\nwait-settled 20000\n";
    script << "wait-for \"[field-fixture] looseGameEnd\" 20000\n"
              "log-field\n"
              "field-fixture close\ndeactivate\n";
    std::ofstream(dir / "script.txt") << script.str();

    const auto client = runClient("--headless --seed 1 --data-dir " + (dir / "data").string() +
                                  " --server http://127.0.0.1:" + std::to_string(server.port()) +
                                  " --script " + (dir / "script.txt").string());
    const std::string log = nestora::test::readFile(dir / "data" / "documents" / "NestoraLog.txt");
    ASSERT_EQ(client.status, 0) << client.output << "\n" << log;
    EXPECT_NE(
        log.find("[field-fixture] looseGameEnd {\"needCheckWin\":true,\"reason\":\"" + replay.end + "\"}"),
        std::string::npos)
        << log;
    const auto clientField = lastField(log);
    ASSERT_TRUE(clientField.is_object()) << log;
    EXPECT_EQ(clientField["cells"], checkerField["cells"]);
    EXPECT_EQ(clientField["begin"], checkerField["begin"]);
    EXPECT_EQ(clientField["moves"], checkerField["moves"]);
}

TEST(LevelCheckerOnTheLevelScreen, TheCheckersTapsWinLevelOneOnTheClient) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto errors = (dir / "checker.txt").string();
    const std::string taps =
        runChecker("--moves 1 --seed 1 " NESTORA_SOURCE_DIR "/content/data/levels/location_1", errors);
    const std::string report = nestora::test::readFile(errors);
    ASSERT_NE(report.find("location-1-level-1: won"), std::string::npos) << report;

    std::istringstream first(taps);
    int col = -1, row = -1;
    ASSERT_TRUE(first >> col >> row) << taps;
    // The first tap is in the green group of 14 the first level's tutorial frames.
    EXPECT_LE(col, 6);
    EXPECT_GE(row, 7);
    const auto shot = dir / "level1.png";
    std::ostringstream script;
    script << "wait-for \"Preloader remove\" 60000\nplay-level 1\nwait-settled 5000\n";
    std::istringstream all(taps);
    int count = 0;
    while (all >> col >> row) {
        script << "tap-cell " << col << " " << row << "\nwait-settled 20000\n";
        if (++count == 1) script << "shot " << shot.string() << "\n";
    }
    script << "expect-level-end won 20000\nwait 3000\nlog-progress\ndeactivate\n";
    const ProgressRun r = runScript(dir / "data", server, script.str(), "--seed 1");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(r.has("Вы выиграли!!!")) << r.log;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(nestora::test::wonLevel(r.progress(), 1, 1).is_object()) << r.progress().dump();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCheckerAgreement,
                         ::testing::Values(Replay{1, "", "hasNotCombinations"},
                                           Replay{8, "--smart 0", "stepsEnded"}),
                         [](const auto& test) { return "Level" + std::to_string(test.param.level); });

}  // namespace
