// The level start and result dialogs in the real client against a local server: the start
// dialog's play button, the banner, the won dialog booking a 2-star win online, and a player
// out of lives meeting the no-lives dialog at replay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/storage/PgConnection.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nestora::test::wonLevel;

// A level started in the start-up's last second meets the start-up's own curtain: the scripts
// begin once it has gone, and once the level the first run starts by itself is in play (the
// first start-dialog takes it back, so later waits for "Field.start()" see the script's own).
const char* const SETTLED =
    "wait-for \"Preloader remove\" 60000\nwait-for \"Field.start()\" 60000\nwait 2000\n";

class LevelFlowE2E : public ::testing::Test {
protected:
    void SetUp() override { startServer({}); }
    /// The server on its SQLite file, or on the PostgreSQL database at `database`.
    void startServer(const std::string& database) {
        // The client's clock runs virtual, the server's real: the speed check would refuse a
        // level that the script plays in a few real seconds.
        nlohmann::json config = {{"min_level_seconds", 0}, {"unproven_networks", {"vk"}}};
        if (!database.empty()) config["database"] = database;
        server_ = std::make_unique<LocalServer>(dir, config.dump());
        ASSERT_GT(server_->port(), 0) << server_->log();
    }
    void playsATwoStarWinToTheMap();

    TempDir dir;
    std::unique_ptr<LocalServer> server_;
    std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
};

// The same on an instance of a server that keeps its data in PostgreSQL (the test program's
// throwaway cluster, a schema of this test's own).
class LevelFlowOnPostgresql : public LevelFlowE2E {
protected:
    void SetUp() override {
        if (!store.available()) GTEST_SKIP() << store.whyNot();
        startServer(store.url());
    }
    nestora::server::test::TestStore store{nestora::server::test::StoreKind::Postgresql, dir / "unused"};
};

// A score between the two- and the three-star points of the served level 1 (it is recalibrated
// from time to time).
int twoStarScoreOfLevelOne() {
    std::ifstream in(NESTORA_SOURCE_DIR "/content/data/levels/location_1/location-1-level-1.json");
    const auto points = nlohmann::json::parse(in).at("starPoints").get<std::vector<int>>();
    return (points.at(0) + points.at(1)) / 2;
}

void LevelFlowE2E::playsATwoStarWinToTheMap() {
    const LocalServer& server = *server_;
    const auto shot = dir / "won.png";
    const int score = twoStarScoreOfLevelOne();
    const std::string script = std::string("wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n") +
                               SETTLED + "start-dialog 1 " + levelFile +
                               "\n"
                               "tap-name BTN_PINK\n"
                               "wait-for \"Field.start()\" 20000\n"
                               "end-level won " +
                               std::to_string(score) +
                               " 2\n"
                               "wait-for \"[SHOW DIALOG] MenuNotEnough\" 10000\n"
                               "wait-for \"[SHOW DIALOG] win_game\" 10000\n"
                               "wait-for \"[Response act= end_game\" 20000\n"
                               "wait 1000\n"
                               "log-progress\n"
                               "shot " +
                               shot.string() +
                               "\n"
                               "tap-name BTN_BLUE\n"
                               "wait-for \"MAP INITIATED\" 20000\n"
                               "deactivate\n";
    const ProgressRun r = runScript(dir / "data", server, script,
                                    "--test-social vkm:6001 --device-id e2e-flow --epoch 1700000000");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(r.has("[SHOW DIALOG] start_game"));
    EXPECT_TRUE(r.has("MenuWon stars 2"));
    const auto local = wonLevel(r.progress(), 1, 1);
    ASSERT_TRUE(local.is_object()) << r.progress().dump();
    EXPECT_EQ(local["star"], 2);
    EXPECT_EQ(local["score"], score);
    const auto endGame = r.lastRecordAfter("[end_game] ::");
    ASSERT_TRUE(endGame.is_object()) << r.log;
    EXPECT_EQ(endGame["star"], 2);
    EXPECT_EQ(endGame["success"], 1);
    const auto booked = r.lastRecordAfter("[Response act= end_game");
    ASSERT_TRUE(booked.is_object()) << r.log;
    const auto onServer = wonLevel(nlohmann::json{{"l", booked["levels"]}}, 1, 1);
    ASSERT_TRUE(onServer.is_object()) << booked.dump();
    EXPECT_EQ(onServer["star"], 2) << "the server's record holds the two stars";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(LevelFlowE2E, ATwoStarWinFromTheStartDialogIsBookedLocallyAndOnTheServer) {
    playsATwoStarWinToTheMap();
}

TEST_F(LevelFlowOnPostgresql, ATwoStarWinFromTheStartDialogIsBookedLocallyAndOnTheServer) {
    playsATwoStarWinToTheMap();
    EXPECT_TRUE(server_->logged("store: PostgreSQL")) << server_->log();
    nestora::server::PgConnection db(store.url());
    EXPECT_EQ(db.run("SELECT count(*) FROM player_levels").text(0, 0), "1") << "the win is in the database";
}

TEST_F(LevelFlowE2E, APlayerOutOfLivesMeetsTheNoLivesDialogAtReplay) {
    // A new player has 8 lives and each lost level costs one.
    std::string script = SETTLED;
    for (int loss = 1; loss <= 8; ++loss) {
        script += "play-level 1 " + levelFile +
                  "\nend-level lost\n"
                  "wait-for \"[SHOW DIALOG] lose_game\" 10000\n"
                  "wait 1000\n";
        if (loss < 8) script += "tap-name BTN_CLOSE_BODY\nwait 3000\n";
    }
    const auto shot = dir / "no-lives.png";
    script +=
        "tap-name BTN_PINK\n"
        "wait-for \"[SHOW DIALOG] showNoMoreLives\" 5000\n"
        "shot " +
        shot.string() + "\nlog-progress\ndeactivate\n";
    const ProgressRun r = runScript(dir / "data", *server_, script, "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_EQ(r.progress()["lf"], 0) << r.progress().dump();
    EXPECT_FALSE(wonLevel(r.progress(), 1, 1).is_object());
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(LevelFlowE2E, OfflineTheDialogsShowAndTheNextProgressCheckCarriesTheWinToTheMobServer) {
    const auto shot = [this](const char* name) { return (dir / name).string(); };
    const std::string script =
        std::string(SETTLED) + "start-dialog 1 " + levelFile + "\nwait 1000\nshot " + shot("start.png") +
        "\ntap-name BTN_PINK\nwait-for \"Field.start()\" 20000\nend-level lost\nwait 300\nshot " +
        shot("banner.png") + "\nwait-for \"[SHOW DIALOG] lose_game\" 10000\nwait 1000\nshot " +
        shot("failed.png") +
        "\ntap-name BTN_CLOSE_BODY\nwait 4000\n"
        "start-dialog 1\ntap-name BTN_PINK\nwait-for \"Field.start()\" 20000\n"
        "end-level won 3500 2\nwait-for \"[SHOW DIALOG] win_game\" 10000\nwait 1500\nshot " +
        shot("won.png") +
        "\ntap-name BTN_BLUE\nwait 4000\n"
        "start-dialog 1\nlog-progress\ndeactivate\n";
    const ProgressRun r = runScript(dir / "data", *server_, script, "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    for (const char* name : {"start.png", "banner.png", "failed.png", "won.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    const auto local = wonLevel(r.progress(), 1, 1);
    ASSERT_TRUE(local.is_object()) << r.progress().dump();
    EXPECT_EQ(local["star"], 2);
    // The last start dialog's progress check sent the win to the mob server.
    const auto check = r.lastRecordAfter("[auth_mob mob_server] ::");
    ASSERT_TRUE(check.is_object()) << r.log;
    const auto sent = nlohmann::json::parse(check.value("loc_data", std::string("{}")), nullptr, false);
    const auto carried = wonLevel(sent, 1, 1);
    ASSERT_TRUE(carried.is_object()) << check.dump();
    EXPECT_EQ(carried["star"], 2);
    EXPECT_EQ(carried["score"], 3500);
}

}  // namespace
