// The interruptions of a level in the real client against a local server: moves bought from
// the out-of-moves offer at the server's own price, the countdown held in the background and
// running out into the red banner, and the booster offer of a dead field given up.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/e2e/ServedContent.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

constexpr int SERVER_MOVES_PRICE = 45;

/// The build's packs with the server's price tables beside them, the moves at a price of the
/// server's own (the client's built-in table says 60).
fs::path serverPricedContent(const fs::path& dir) {
    return nestora::test::contentWithTable(dir, "money.json", [](nlohmann::json& table) {
        for (auto& entry : table)
            if (entry.is_object() && entry.value("for", "") == "add_moves")
                entry["price"] = SERVER_MOVES_PRICE;
    });
}

/// A pink level whose field holds no pair (four colours on diagonals) and lists two boosters.
std::string writeDeadPinkLevel(const fs::path& path) {
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            cells.push_back({{"type", "stone"}, {"color", nestora::test::pairlessColour(r, c)}});
    const nlohmann::json level{{"type", "pink"},     {"height", 9},
                               {"eggsCount", 1},     {"starPoints", {4500, 3000, 1000}},
                               {"boosters", {1, 6}}, {"fieldData", cells}};
    std::ofstream(path) << level.dump();
    return path.string();
}

/// The record of the script's first `log-progress`.
nlohmann::json firstProgress(const ProgressRun& r) {
    const std::string marker = "[progress] ";
    const auto at = r.log.find(marker);
    if (at == std::string::npos) return nullptr;
    const auto from = at + marker.size();
    return nlohmann::json::parse(r.log.substr(from, r.log.find('\n', from) - from), nullptr, false);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The level the first run starts by itself must be in play before a script's own level.
const char* const SETTLED =
    "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
    "wait-for \"Preloader remove\" 60000\nwait-for \"Field.start()\" 60000\nwait 2000\n";

class InterruptionsE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    ProgressRun run(const std::string& script, const std::string& user) {
        return runScript(
            dir / "data", server, std::string(SETTLED) + script + "deactivate\n",
            "--test-social vkm:" + user + " --device-id e2e-interruptions-" + user + " --epoch 1700000000");
    }

    TempDir dir;
    LocalServer server{dir, R"({"min_level_seconds": 0, "unproven_networks": ["vk"]})",
                       serverPricedContent(dir.path())};
    // One move, and the only group worth playing (the blue eight) stays below one star.
    std::string oneMove = nestora::test::writeBlueLevel(dir / "one-move.json", 1);
};

TEST_F(InterruptionsE2E, BoughtMovesSendBuyMovesAndTheServerTakesItsOwnPrice) {
    const ProgressRun r = run("log-progress\nplay-level 1 " + oneMove +
                                  "\ntap-cell 2 3\n"
                                  "wait-for \"[SHOW DIALOG] show_out_of_moves\" 10000\n"
                                  "wait 1500\n"
                                  "tap-name BTN_PINK\n"
                                  "wait-for \"[OutOfMoves] buyMovesResult isBuy true\" 5000\n"
                                  "wait 3000\n"
                                  "wait 1000\nlog-field\nlog-progress\n",
                              "7301");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    EXPECT_EQ(countOf(r.log, "[buy_moves] ::"), 1u) << r.log;
    const auto reply = r.lastRecordAfter("[Response act= buy_moves");
    ASSERT_TRUE(reply.is_object()) << r.log;
    const auto fields = nestora::test::fieldLines(r.log);
    ASSERT_EQ(fields.size(), 1u) << r.log;
    EXPECT_EQ(fields[0]["moves"], 5) << "the server's count of moves to a purchase";
    // Coins before the level and after the purchase, on the client and on the server.
    const auto start = firstProgress(r);
    const auto after = r.progress();
    ASSERT_TRUE(start.is_object() && after.is_object()) << r.log;
    EXPECT_EQ(start["c"].get<int>() - after["c"].get<int>(), SERVER_MOVES_PRICE);
    EXPECT_EQ(reply["user"]["money"], after["c"]) << "the server took the same price";
}

TEST_F(InterruptionsE2E, TheOfferHoldsInTheBackgroundRunsOutThenBuysOnASecondTryAndADeadFieldOffersABooster) {
    const std::string dead = writeDeadPinkLevel(dir / "dead.json");
    const auto offerShot = dir / "out_of_moves.png";
    const auto heldShot = dir / "out_of_moves_held.png";
    const auto boosterShot = dir / "booster_offer.png";
    const auto bannerShot = dir / "red_banner.png";
    const std::string script = "log-progress\nplay-level 1 " + oneMove +
                               "\ntap-cell 2 3\n"
                               "wait-for \"[SHOW DIALOG] show_out_of_moves\" 10000\n"
                               "wait 1500\nshot " +
                               offerShot.string() + "\ndeactivate\nwait 30000\nactivate\nwait 200\nshot " +
                               heldShot.string() +
                               "\n"
                               "wait-for \"[OutOfMoves] 00:00\" 15000\n"
                               "wait-for \"[OutOfMoves] buyMovesResult isBuy false\" 5000\n"
                               "wait-for \"[SHOW DIALOG] MenuNotEnough\" 5000\n"
                               "wait-for \"[SHOW DIALOG] lose_game\" 10000\n"
                               "wait 1500\ntap-name BTN_PINK\n"  // replay
                               "wait-for \"Field.start()\" 60000\n"
                               "tap-cell 2 3\n"
                               "wait-for \"[SHOW DIALOG] show_out_of_moves\" 10000\n"
                               "wait 1500\ntap-name BTN_PINK\n"
                               "wait-for \"[OutOfMoves] buyMovesResult isBuy true\" 5000\n"
                               "wait 1000\nlog-field\nlog-progress\n"
                               "end-level lost\n"
                               "wait-for \"[SHOW DIALOG] lose_game\" 10000\n"
                               "wait 1500\ntap-name BTN_CLOSE_BODY\n"
                               "wait-for \"MAP INITIATED\" 30000\nwait 2000\n"
                               "play-level 1 " +
                               dead +
                               "\nwait-for \"[SHOW DIALOG] SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE\" 10000\n"
                               "wait 1500\nshot " +
                               boosterShot.string() +
                               "\ntap-name BTN_CLOSE_BODY\n"
                               "wait-for \"[SHOW DIALOG] MenuNotEnough\" 5000\n"
                               "wait 300\nshot " +
                               bannerShot.string() + "\nwait-for \"[SHOW DIALOG] lose_game\" 10000\n";
    const ProgressRun r = run(script, "7302");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    // The first offer: one second went before the background, none in it, nine after it.
    const auto held = r.log.find("[OutOfMoves] 00:09");
    const auto next = r.log.find("[OutOfMoves] 00:08");
    ASSERT_NE(held, std::string::npos);
    ASSERT_NE(next, std::string::npos);
    const auto background = r.log.find("[GAME DEACTIVE]", held);
    ASSERT_NE(background, std::string::npos);
    EXPECT_LT(background, next) << "00:08 came only after the background";
    EXPECT_EQ(countOf(r.log, "[OutOfMoves] buyMovesResult isBuy false"), 1u);
    EXPECT_EQ(countOf(r.log, "[buy_moves] ::"), 1u);
    const auto fields = nestora::test::fieldLines(r.log);
    ASSERT_EQ(fields.size(), 1u) << r.log;
    EXPECT_EQ(fields[0]["moves"], 5) << "the bought moves";
    const auto progress = r.progress();
    ASSERT_TRUE(progress.is_object()) << r.log;
    const auto start = firstProgress(r);
    ASSERT_TRUE(start.is_object()) << r.log;
    EXPECT_EQ(progress["c"].get<int>(), start["c"].get<int>() - SERVER_MOVES_PRICE) << "one purchase";
    EXPECT_TRUE(r.has("[SHOW DIALOG] SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE"));
    for (const auto& shot : {offerShot, heldShot, boosterShot, bannerShot})
        EXPECT_TRUE(fs::exists(shot)) << shot;
    // Kept for a look by hand when asked for.
    if (const char* keep = std::getenv("NESTORA_KEEP_SHOTS"))
        for (const auto& shot : {offerShot, heldShot, boosterShot, bannerShot})
            fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace
