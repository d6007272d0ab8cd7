// The shop and the server's offers as a player meets them, by the real client against a local
// nestora-server whose settings turn on the development store, the holiday gift, the timed
// sale with the discount offer and the best-result bonus (script tests/e2e/scripts/shop-offers.txt).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/e2e/VkTestApplication.h"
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

using nestora::e2e::kVkApp;
using nestora::e2e::kVkSecret;

// One client session plays the whole script, and the test then judges it from three sides: the
// server's log, the records the client logged, and the screenshots. Records are picked by
// position, so a log step added to or moved in the script shifts the indexes used below.
TEST(ShopOffersE2E, TheGiftTheBestResultTheDiscountTheStoreTheAmuletAndTheBonusStore) {
    TempDir dir;
    // The gift's dates run from the first to the last day of the year, so the test does not depend
    // on the day it runs.
    LocalServer server(
        dir, std::string(R"({"min_level_seconds": 0, "development_store": true, "vk_app_id": ")") + kVkApp +
                 R"(", "vk_app_secret": ")" + kVkSecret + R"(",
        "discount_offer": {"after_days": 0, "real": "99 руб.", "egg": 5000, "egg_was": 3000},
        "sale_hours": 24, "happy_sale": true, "best_result_bonus": true,
        "holiday_gift": {"from": "01-01", "to": "12-31"}})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto appFile = dir / "vk-app.txt";
    // The client gets the same id and secret as the server's settings above. The temporary stream
    // closes at the end of this statement, so the file is complete before the client starts.
    std::ofstream(appFile) << kVkApp << ":" << kVkSecret << "\n";
    // The script's @OUT@ becomes the temporary folder, where the last loop looks for the shots.
    // The player is given as vkm:5302 here, while the server's log names vk:5302.
    const ProgressRun r =
        runScript(dir / "data", server, keptScript("shop-offers.txt", {{"@OUT@", dir.path().string()}}),
                  "--test-social vkm:5302 --device-id e2e-shop-offers --test-social-app " + appFile.string());
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const std::string serverLog = server.log();
    // Each line is searched from the start of the log, so their order is not checked.
    for (const char* line :
         {"discount offer sent to vk:5302", "holiday gift", "best-result bonus of 500 coins",
          "granted the discount (5000 coins)", "development store granted pack 6"})
        EXPECT_NE(serverLog.find(line), std::string::npos) << line << "\n" << serverLog;

    const auto progress = loggedRecords(r.log, "[progress] ");
    // Stops here on a wrong count, since the indexes up to 5 below would otherwise run past the
    // end.
    ASSERT_EQ(progress.size(), 6u) << r.log;
    // The holiday gift: pick x5, spring x3, rainbow x1.
    EXPECT_EQ(boosterCount(progress[0], "1"), 5);
    EXPECT_EQ(boosterCount(progress[0], "6"), 3);
    EXPECT_EQ(boosterCount(progress[0], "8"), 1);
    // Later records are compared with this first value, not with a fixed sum. The expected steps
    // are +500, +5000, +14000, -2000 and -900, which end at start + 16600.
    const int start = progress[0]["c"];
    EXPECT_EQ(progress[1]["c"], start + 500) << "the better win's bonus";
    // A discount granted twice would show start + 10500 here.
    EXPECT_EQ(progress[2]["c"], start + 500 + 5000) << "the discount's eggs, once";
    EXPECT_EQ(progress[3]["c"], start + 5500 + 14000) << "pack 6 from the store";
    EXPECT_EQ(progress[4]["c"], start + 19500 - 2000) << "visibility at the server's price";
    EXPECT_TRUE(progress[4]["a"].contains("4"));
    EXPECT_EQ(progress[5]["c"], start + 17500 - 900) << "the bonus pack at its row's price";
    EXPECT_EQ(boosterCount(progress[5], "1"), 5 + 3);
    EXPECT_EQ(boosterCount(progress[5], "2"), 3);

    const auto texts = loggedRecords(r.log, "[texts] ");
    ASSERT_EQ(texts.size(), 3u) << r.log;
    EXPECT_EQ(texts[1].value("TEXT_3_ADD_1", ""), "99 руб.");
    EXPECT_EQ(texts[1].value("TEXT_DISCOUNT1", ""), "3000");
    // A missing key also reads as empty, so this asks for some text without fixing its wording.
    EXPECT_EQ(texts[1].value("TEXT_ACCIA1", "").empty(), false);
    EXPECT_EQ(texts[2].value("TEXT_BOOSTER_NAME", ""), "Амулеты") << "the shop came back on the amulet tab";
    for (const char* shot : {"holiday-gift.png", "best-result.png", "map-sale.png", "discount.png",
                             "map-after-discount.png", "bigshop-amulets.png", "buy-visibility.png",
                             "bigshop-back.png", "bonus-store.png", "start-carousel.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

}  // namespace
