// The real client logged in to a social network (the test back end) against the real game
// server: the login, a level won and a booster bought reach the server, and a restart from
// the same data folder or from an empty one has them all back. Another machine gets in only
// with the network's own proof of the id.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "protocol/NetworkLoginProof.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/e2e/VkTestApplication.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nestora::test::wonLevel;

// The first booster's first sale pack in the content's catalogue: 3 for 150 coins.
constexpr int kPackCount = 3;
constexpr int kPackPrice = 150;

std::string player(long epoch, const std::string& machine = "e2e-tablet") {
    return "--test-social vkm:5001 --device-id " + machine + " --epoch " + std::to_string(epoch);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The script plays level 1 from a level file; the server books the win by its own level 1,
// whose three stars need 9480 points.
std::string playAndBuy(const std::string& levelFile) {
    return "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
           "play-level 1 " +
           levelFile +
           "\n"
           "end-level won 9500 3\n"
           "wait-for \"[Response act= end_game\" 20000\n"
           "buy-booster 1\n"
           "wait-for \"[Response act= buy_booster\" 20000\n"
           "log-progress\n"
           "deactivate\n";
}
// Another machine claiming the player: refused, told so in an alert, it plays on offline with
// its own progress.
std::string strangerScript(const std::string& levelFile, const std::string& shot) {
    return "wait-for \"the server did not take the login\" 120000\n"
           "wait 500\n"
           "expect-name alertButton0\n"
           "shot " +
           shot +
           "\n"
           "tap-name alertButton0\n"
           "wait 500\n"
           "expect-no-name alertButton0\n"
           "play-level 1 " +
           levelFile +
           "\n"
           "end-level won 900 2\n"
           "wait-for \"[addLevel]\" 20000\n"
           "log-progress\n"
           "deactivate\n";
}
const char* kStart =
    "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
    "wait-for \"Preloader remove\" 60000\n"
    "log-progress\n"
    "deactivate\n";

TEST(OnlineProgress, PlayAndPurchaseReachTheServerAndComeBackAfterARestartAndAReinstall) {
    TempDir dir;
    // The headless client's clock is virtual and runs far ahead of the server's: by the server's
    // clock every level would look played in an instant. A level still needs its "new_game".
    // The VK application whose secret makes the network's proofs; the client's test back end
    // is lent it on the first machine and the new tablet, not on the stranger's.
    using nestora::e2e::kVkApp;
    using nestora::e2e::kVkSecret;
    LocalServer server(dir, std::string(R"({"min_level_seconds": 0, "vk_app_id": ")") + kVkApp +
                                R"(", "vk_app_secret": ")" + kVkSecret + R"("})");
    ASSERT_GT(server.port(), 0) << server.log();
    ASSERT_EQ(server.log().find("game server not started"), std::string::npos) << server.log();
    const std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
    // The network proves the id of the first login (a VK id is taken only with that proof).
    const auto appFile = dir / "vk-app.txt";
    std::ofstream(appFile) << kVkApp << ":" << kVkSecret << "\n";
    const std::string proved = " --test-social-app " + appFile.string();

    const ProgressRun first =
        runScript(dir / "data", server, playAndBuy(levelFile), player(1'700'000'000) + proved);
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    // Logged in online as the test identity, never through the mob server's offline start.
    const auto login = first.lastRecordAfter("[auth] ::");
    ASSERT_TRUE(login.is_object()) << first.log;
    EXPECT_EQ(login["user_id"], "5001");
    EXPECT_EQ(login["social"], "vk");
    EXPECT_FALSE(first.has("[auth_mob mob_server]"))
        << "a player with a network does not sync with the mob server";
    EXPECT_TRUE(server.logged("game: adopted local progress of vk:5001")) << server.log();
    // The login proof: the first login got the player's key, every command was signed with it,
    // and the key never reached the game's log.
    EXPECT_TRUE(server.logged("game: login key issued to vk:5001")) << server.log();
    EXPECT_EQ(server.log().find("wrong signature"), std::string::npos) << server.log();
    EXPECT_EQ(first.lastRecordAfter("[Response act= auth")["auth_key"], "***") << first.log;

    // The level's end went out with its fields, and the server booked it.
    const auto endGame = first.lastRecordAfter("[end_game] ::");
    ASSERT_TRUE(endGame.is_object()) << first.log;
    EXPECT_EQ(endGame["loc"], 1);
    EXPECT_EQ(endGame["level"], 1);
    EXPECT_EQ(endGame["score"], 9500);
    EXPECT_EQ(endGame["star"], 3);
    EXPECT_EQ(endGame["success"], 1);
    const auto booked = first.lastRecordAfter("[Response act= end_game");
    ASSERT_TRUE(booked.is_object()) << first.log;
    const auto serverLevel = wonLevel(nlohmann::json{{"l", booked["levels"]}}, 1, 1);
    ASSERT_TRUE(serverLevel.is_object()) << booked.dump();
    EXPECT_EQ(serverLevel["score"], 9500);
    EXPECT_EQ(booked["user"]["level"], 2) << "the server moves the player on";
    const int coinsBeforePurchase = booked["user"]["money"];

    // The purchase: the server charged the catalogue's price and holds the pack.
    const auto purchase = first.lastRecordAfter("[buy_booster] ::");
    ASSERT_TRUE(purchase.is_object()) << first.log;
    EXPECT_EQ(purchase["booster_id"], 1);
    EXPECT_EQ(purchase["key"], "pack_1");
    const auto charged = first.lastRecordAfter("[Response act= buy_booster");
    ASSERT_TRUE(charged.is_object()) << first.log;
    EXPECT_EQ(charged["user"]["money"], coinsBeforePurchase - kPackPrice) << charged.dump();
    const nlohmann::json heldPack = {{"booster_id", "1"}, {"count", kPackCount}};
    EXPECT_EQ(charged["user_boosters"], nlohmann::json::array({heldPack})) << charged.dump();
    const auto played = first.progress();
    EXPECT_EQ(played["c"], coinsBeforePurchase - kPackPrice);
    EXPECT_EQ(played["b"]["1"], kPackCount);

    const auto refusedShot = dir / "stranger-refused.png";
    const ProgressRun stranger =
        runScript(dir / "stranger", server, strangerScript(levelFile, refusedShot.string()),
                  player(1'700'001'800, "e2e-other"));
    ASSERT_EQ(stranger.run.status, 0) << stranger.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(server.logged("game: login of vk:5001 from a device it never logged in from refused"))
        << server.log();
    EXPECT_EQ(countOf(stranger.log, "[auth] ::"), 1u) << "a refused login is not sent again\n"
                                                      << stranger.log;
    EXPECT_EQ(countOf(stranger.log, "[LoginRefusal] the server refused the login"), 1u) << stranger.log;
    EXPECT_TRUE(std::filesystem::exists(refusedShot));
    const auto offline = wonLevel(stranger.progress(), 1, 1);
    ASSERT_TRUE(offline.is_object()) << stranger.log;
    EXPECT_EQ(offline["score"], 900) << "the stranger's own play stays on its machine";

    // A restart on the same folder, and a reinstall with the same identity: the server's state
    // (nothing of the stranger's).
    struct Restart {
        const char* what;
        const char* folder;
        long epoch;
    };
    for (const Restart& r :
         {Restart{"restart", "data", 1'700'003'600}, Restart{"reinstall", "fresh", 1'700'007'200}}) {
        const ProgressRun again = runScript(dir / r.folder, server, kStart, player(r.epoch));
        ASSERT_EQ(again.run.status, 0) << r.what << "\n"
                                       << again.run.output << "\n--- server ---\n"
                                       << server.log();
        const auto progress = again.progress();
        EXPECT_EQ(progress["c"], coinsBeforePurchase - kPackPrice) << r.what << "\n" << again.log;
        EXPECT_EQ(progress["b"]["1"], kPackCount) << r.what;
        const auto level = wonLevel(progress, 1, 1);
        ASSERT_TRUE(level.is_object()) << r.what << "\n" << again.log;
        EXPECT_EQ(level["score"], 9500) << r.what;
        EXPECT_EQ(level["star"], 3) << r.what;
    }
    EXPECT_TRUE(server.logged("game: login key issued again to vk:5001"))
        << "the reinstall on the same machine got the player's key again\n"
        << server.log();

    // A new tablet whose network proves the id: taken, with the server's progress.
    const ProgressRun tablet =
        runScript(dir / "tablet", server, kStart, player(1'700'010'800, "e2e-new-tablet") + proved);
    ASSERT_EQ(tablet.run.status, 0) << tablet.run.output << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(server.logged("game: login key issued to vk:5001 on a new device, proved by the network"))
        << server.log();
    EXPECT_EQ(tablet.progress()["c"], coinsBeforePurchase - kPackPrice) << tablet.log;
    const auto tabletLevel = wonLevel(tablet.progress(), 1, 1);
    ASSERT_TRUE(tabletLevel.is_object()) << tablet.log;
    EXPECT_EQ(tabletLevel["score"], 9500);
    const std::string proof = nestora::networkLoginProof(kVkApp, "5001", kVkSecret);
    for (const std::string* text : {&tablet.log, &tablet.run.output})
        EXPECT_EQ(text->find(proof), std::string::npos) << "the network's proof never reaches the log";
    EXPECT_EQ(server.log().find(proof), std::string::npos);
    EXPECT_EQ(server.log().find(kVkSecret), std::string::npos);
}

}  // namespace
