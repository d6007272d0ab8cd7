// The real client against a real game server that refuses a level's end: the win the player
// made stays on the device (the server's older progress in the refusal does not replace it).

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nestora::test::wonLevel;

// Wins level 1 against a server whose minimum level time is an hour, so each reported win is
// refused, and checks that the device's own record survives. The first test reads the progress in
// the run that was refused. The second ends that run and starts another on the same folder with
// the same options, so the win must also outlive the progress brought by the next login. Each test
// has its own temporary folder, server and player id, so neither sees the other's state.
TEST(RefusedLevelEnd, AWinTheServerDoesNotBookStaysOnTheDevice) {
    TempDir dir;
    // No real play lasts an hour here: the server refuses the level's end as too fast.
    LocalServer server(dir, R"({"min_level_seconds": 3600, "unproven_networks": ["vk"]})");
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
    const std::string script =
        "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
        "play-level 1 " +
        levelFile +
        "\n"
        "end-level won 1500 3\n"
        "wait-for \"[Response act= end_game\" 20000\n"
        "log-progress\n"
        "deactivate\n";
    const ProgressRun run = runScript(dir / "data", server, script,
                                      "--test-social vkm:5101 --device-id e2e-refused --epoch 1700000000");
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(server.logged("game: end_game refused for vk:5101")) << server.log();
    // The refusal is still a parsed reply: it carries an error code and the server's own level
    // list, both checked below.
    const auto refusal = run.lastRecordAfter("[Response act= end_game");
    ASSERT_TRUE(refusal.is_object()) << run.log;
    EXPECT_EQ(refusal["error"], "too_fast");
    // wonLevel looks for its records under "l", so the reply's list is wrapped to fit. It returns
    // null when location 1, level 1 is absent, which is the expected result here.
    EXPECT_FALSE(wonLevel(nlohmann::json{{"l", refusal["levels"]}}, 1, 1).is_object())
        << "the server booked nothing: " << refusal.dump();
    EXPECT_TRUE(run.has("end_game refused (too_fast): the local progress stays")) << run.log;

    // Read from the record logged after the refusal arrived, so it shows what the client holds
    // once it has handled the reply.
    const auto kept = wonLevel(run.progress(), 1, 1);
    ASSERT_TRUE(kept.is_object()) << "the win was lost\n" << run.log;
    EXPECT_EQ(kept["score"], 1500);
    EXPECT_EQ(kept["star"], 3);
}

// The server accepts an unproven vk login, so no application file is passed in the options.
TEST(RefusedLevelEnd, ARestartSoonAfterKeepsTheWinTheServerHasNotTakenYet) {
    TempDir dir;
    LocalServer server(dir, R"({"min_level_seconds": 3600, "unproven_networks": ["vk"]})");
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
    const std::string options = "--test-social vkm:5102 --device-id e2e-refused-restart --epoch 1700000000";
    // The script waits for the client's own refusal message, not just the reply, so the client has
    // dealt with the refusal before it is deactivated.
    const ProgressRun first = runScript(dir / "data", server,
                                        "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
                                        "play-level 1 " +
                                            levelFile +
                                            "\nend-level won 1500 3\n"
                                            "wait-for \"end_game refused (too_fast)\" 20000\n"
                                            "deactivate\n",
                                        options);
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    // Started again within the minute: the login's merge takes no level yet, and its reply's
    // progress must not replace the win still waiting on the device.
    const ProgressRun second = runScript(dir / "data", server,
                                         "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
                                         "wait 2000\nlog-progress\ndeactivate\n",
                                         options);
    ASSERT_EQ(second.run.status, 0) << second.run.output << "\n--- server ---\n" << server.log();
    // Guards the test's premise: had the merge booked the win, the server's progress would contain
    // it and the checks below could pass without the device having kept anything.
    EXPECT_EQ(server.log().find("game: merged 1 levels won offline by vk:5102"), std::string::npos)
        << "the merge took the level: the restart came later than meant\n"
        << server.log();
    EXPECT_TRUE(second.has("kept 1 won levels the server has not taken yet")) << second.log;
    // The score and stars must equal those of the first run, since this script plays no level and
    // the record can only come from earlier progress.
    const auto kept = wonLevel(second.progress(), 1, 1);
    ASSERT_TRUE(kept.is_object()) << "the win was lost at the restart\n" << second.log;
    EXPECT_EQ(kept["score"], 1500);
    EXPECT_EQ(kept["star"], 3);
}

}  // namespace
