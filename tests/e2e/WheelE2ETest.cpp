// The wheel of fortune as a player meets it, by the real client against a local nestora-server:
// a moderator opened to level 11 (a test identity whose login is proved) finds the wheel at the
// next start, spins it for free, gets the prize the server booked, spins again for the price,
// and opens the daily bonus; an offline player's tap on the map's wheel button is answered by
// the no-connection notice.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::boosterCount;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::loggedRecords;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

std::string addText(const nlohmann::json& prize) {
    return prize["add"].is_string() ? prize["add"].get<std::string>() : prize["add"].dump();
}

// The booster catalogue's ids of the shipped boosters the wheel gives.
std::string boosterId(const std::string& name) {
    static const std::map<std::string, std::string> ids{
        {"pick", "1"}, {"ball", "2"},   {"nippers", "3"},    {"petard", "4"},
        {"key", "5"},  {"spring", "6"}, {"stepCancel", "7"}, {"rainbow", "8"}};
    auto it = ids.find(name);
    return it == ids.end() ? "" : it->second;
}

/// The profile holds the prize: eggs for money (less the price), one more booster for a booster.
void expectCredited(const nlohmann::json& prize, const nlohmann::json& before, const nlohmann::json& after,
                    int price) {
    const std::string type = prize["type"];
    if (type == "money") {
        EXPECT_EQ(after["c"].get<int>(), before["c"].get<int>() - price + std::stoi(addText(prize)));
    } else if (type == "booster" && !boosterId(addText(prize)).empty()) {
        EXPECT_EQ(after["c"].get<int>(), before["c"].get<int>() - price);
        EXPECT_EQ(boosterCount(after, boosterId(addText(prize))),
                  boosterCount(before, boosterId(addText(prize))) + 1);
    } else {
        EXPECT_EQ(after["c"].get<int>(), before["c"].get<int>() - price) << prize.dump();
    }
}

TEST(WheelE2E, TheStartUpWheelSpinsToTheBookedPrizeThenOffersItsPricedSpinAndTheDailyBonusShowsFiveDays) {
    TempDir dir;
    LocalServer server(dir, R"({"min_level_seconds": 0, "moderators": ["vk:5601"], "vk_app_id": "7001",
                                "vk_app_secret": "e2e-vk-app-secret"})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto app = dir / "vk-app.txt";
    std::ofstream(app) << "7001:e2e-vk-app-secret\n";
    const std::string identity =
        "--test-social vkm:5601 --device-id e2e-wheel --epoch 1700000000 --test-social-app " + app.string();
    // A first run opens level 11 (the moderator's debug command); the next start holds the wheel.
    const ProgressRun first = runScript(
        dir / "data", server,
        "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\nwait-for \"Preloader remove\" 60000\n"
        "debug-open-level 11\nwait-for \"debug_load_level_ready\" 20000\nwait 2000\ndeactivate\n",
        identity);
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n"
                                   << first.log << "\n--- server ---\n"
                                   << server.log();
    const ProgressRun r =
        runScript(dir / "data", server, keptScript("wheel.txt", {{"@OUT@", dir.path().string()}}), identity);
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();

    const auto wheel = loggedRecords(r.log, "[wheel] ");
    ASSERT_EQ(wheel.size(), 4u) << r.log;
    EXPECT_TRUE(wheel[0]["free"].get<bool>());
    ASSERT_EQ(wheel[0]["sectors"].size(), 8u);
    EXPECT_TRUE(wheel[0]["prize"].is_null());
    const int target = wheel[0]["winTarget"];
    EXPECT_FALSE(wheel[1]["stopped"].get<bool>()) << "turning two seconds after the tap";
    // At rest on the booked sector: within its window past (k - 1) x 45.
    EXPECT_TRUE(wheel[2]["stopped"].get<bool>());
    const double rest = wheel[2]["rotation"];
    const double start = std::fmod((target - 1) * 45.0 + 28 + 720, 360.0);
    EXPECT_LT(std::fmod(rest - start + 720, 360.0), 34) << rest << " for sector " << target;
    const nlohmann::json freePrize = wheel[2]["prize"];
    EXPECT_EQ(freePrize, wheel[0]["sectors"][target]) << "the sector prepared before the spin";

    // The server booked the same prize, and the refreshed profile holds it.
    const std::regex booked("game: wheel prize of vk:5601: (\\w+) (\\S+) \\((free spin|paid 5)\\)");
    std::vector<std::smatch> found;
    const std::string serverLog = server.log();
    for (std::sregex_iterator it(serverLog.begin(), serverLog.end(), booked), end; it != end; ++it)
        found.push_back(*it);
    ASSERT_EQ(found.size(), 2u) << serverLog;
    EXPECT_EQ(found[0][1].str(), freePrize["type"].get<std::string>());
    EXPECT_EQ(found[0][2].str(), addText(freePrize));
    EXPECT_EQ(found[0][3].str(), "free spin");
    EXPECT_EQ(serverLog.find("unknown_prize"), std::string::npos) << serverLog;
    const auto progress = loggedRecords(r.log, "[progress] ");
    ASSERT_EQ(progress.size(), 3u) << r.log;
    expectCredited(freePrize, progress[0], progress[1], 0);

    // The prize dialog named it; closing brought the wheel back with its price.
    const auto texts = loggedRecords(r.log, "[texts] ");
    ASSERT_EQ(texts.size(), 3u) << r.log;
    EXPECT_FALSE(texts[0].value("TEXT_AMULETH_NAME", "").empty() && freePrize["type"] != "jackpot")
        << texts[0];
    EXPECT_EQ(texts[1].value("TEXT_PRICE", ""), "5") << texts[1];
    EXPECT_TRUE(texts[1].contains("TEXT_ROLL")) << texts[1];
    EXPECT_FALSE(texts[1].contains("TEXT_ROLL2")) << texts[1];

    // The paid spin: booked at the price, and credited.
    const nlohmann::json paidPrize = wheel[3]["prize"];
    EXPECT_EQ(found[1][1].str(), paidPrize["type"].get<std::string>());
    EXPECT_EQ(found[1][2].str(), addText(paidPrize));
    EXPECT_EQ(found[1][3].str(), "paid 5");
    expectCredited(paidPrize, progress[1], progress[2], 5);

    // The daily bonus's five cards.
    int cards = 0;
    for (const auto& [key, value] : texts[2].items()) cards += key.rfind("TEXT_DAY__1", 0) == 0;
    EXPECT_EQ(cards, 5) << texts[2];
    for (const char* shot : {"ring-idle.png", "ring-spinning.png", "ring-stopped.png", "prize.png",
                             "ring-further.png", "daily-bonus.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

TEST(WheelE2E, OfflineTheMapsWheelButtonAnswersWithTheNoConnectionNoticeAndOpensNoBlankWheel) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    // No network: the game server never sends the wheel's configuration. Level 11 puts the
    // wheel's button on the map.
    const ProgressRun r =
        runScript(dir / "data", server,
                  "wait-for \"Preloader remove\" 120000\nwait-for \"Field.start()\" 60000\n"
                  "wait 2000\ndebug-open-level 11\nwait 2000\nend-level won 3500 2\n"
                  "wait-for \"[SHOW DIALOG] win_game\" 10000\nwait 1500\ntap-name BTN_BLUE\n"
                  "wait 8000\ntap-name maska_touch_wheel_btn\n"
                  "wait-for \"[SHOW DIALOG] show_not_connect\" 5000\nwait 1500\nshot " +
                      (dir / "offline-wheel.png").string() + "\nexpect-name MENU_TIPS\ndeactivate\n",
                  "--device-id e2e-wheel-offline --epoch 1700000000");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_EQ(r.log.find("[SHOW DIALOG] showWheel"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("[wheel] no configuration"), std::string::npos) << r.log;
    EXPECT_TRUE(fs::exists(dir / "offline-wheel.png"));
}

}  // namespace
