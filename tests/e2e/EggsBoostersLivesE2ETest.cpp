// Eggs, boosters and lives as a player meets them, by the real client against a local
// nestora-server, each driven by a script of tests/e2e/scripts: an offline player buys a pack
// from the start dialog's booster strip and refills the lives in the no-lives dialog; a player
// logged in to a network (the test back end, its login proved) buys an egg pack from the
// server's development store, and without the store gets nothing.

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

// The script logs its state at fixed points and the checks rely on their order: progress 0 is the
// start, 1 follows the booster purchase, 2 the lost levels and 3 the refill. A logging step added
// to the script shifts these indices.
TEST(EggsBoostersLivesE2E, TheStripsOffersSellAPackAndTheNoLivesRefillStartsTheLevel) {
    TempDir dir;
    LocalServer server(dir, R"({"min_level_seconds": 0})");
    ASSERT_GT(server.port(), 0) << server.log();
    // "@OUT@" becomes the temporary folder, which is where the pictures are looked for at the end.
    const ProgressRun r = runScript(
        dir / "data", server, keptScript("boosters-and-lives.txt", {{"@OUT@", dir.path().string()}}), "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;

    // The three offers of "pick", as the catalogue prices them.
    const auto offers = loggedRecords(r.log, "[texts] ");
    // An ASSERT, because records 0 to 3 are indexed below: the three offers, then the no-lives
    // dialog.
    ASSERT_GE(offers.size(), 4u) << r.log;
    // value() with a default gives "" for a missing text, so an absent field shows up as a failed
    // comparison and not as an exception.
    EXPECT_EQ(offers[0].value("TEXT_10_ADD_3", ""), "x3");
    EXPECT_EQ(offers[0].value("TEXT_3_14", ""), "150");
    EXPECT_EQ(offers[1].value("TEXT_10_ADD_3", ""), "x6");
    // Two packs of three would cost 300; less the 10% on the balloon that makes 270.
    EXPECT_EQ(offers[1].value("TEXT_3_14", ""), "270");
    EXPECT_EQ(offers[1].value("TEXT_SKIDKA_VOLUME", ""), "-10%") << "the sale balloons";
    EXPECT_EQ(offers[2].value("TEXT_10_ADD_3", ""), "x12");
    EXPECT_EQ(offers[2].value("TEXT_SKIDKA_VOLUME", ""), "-20%");

    const auto progress = loggedRecords(r.log, "[progress] ");
    ASSERT_EQ(progress.size(), 4u) << r.log;
    const int coins = progress[0]["c"];
    EXPECT_EQ(progress[1]["c"], coins - 150) << "pack 1 of pick costs its price";
    // The count grows by 3, the "x3" of the first offer, whose price of 150 left the balance
    // above.
    EXPECT_EQ(boosterCount(progress[1], "1"), boosterCount(progress[0], "1") + 3);
    EXPECT_EQ(progress[2]["lf"], 0) << "eight lost levels";
    // The no-lives dialog: its refill at the server's price.
    EXPECT_EQ(offers[3].value("TEXT_3_12", ""), "90");
    // Both purchases are taken from the starting balance: 150 for the pack and 90 for the refill,
    // 240 in all. The lost levels between them must therefore leave the coins unchanged.
    EXPECT_EQ(progress[3]["c"], coins - 150 - 90);
    EXPECT_TRUE(r.has("Starting level 10 location 1")) << "the refill starts the level";
    EXPECT_GE(progress[3]["lf"].get<int>(), 7) << "lives full (one taken by the level in play)";
    for (const char* shot : {"booster-offers.png", "no-lives.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

// The parameter says whether the server's development store is on.
class EggShopE2E : public ::testing::TestWithParam<bool> {};

// Both cases run the same kept script and differ in the server's setting, the picture's name and
// the steps put in for "@AFTER@". The booster purchase at the end must work in either case.
TEST_P(EggShopE2E, ThePacksSixToTwoAndTheDevelopmentStoresGrant) {
    const bool storeOn = GetParam();
    TempDir dir;
    // The settings are JSON joined from pieces: the store flag goes in as a bare true or false,
    // while the application's id and secret go in between quotes without escaping, so they must
    // hold no quote or backslash.
    LocalServer server(dir, std::string(R"({"min_level_seconds": 0, "development_store": )") +
                                (storeOn ? "true" : "false") + R"(, "vk_app_id": ")" + kVkApp +
                                R"(", "vk_app_secret": ")" + kVkSecret + R"("})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto appFile = dir / "vk-app.txt";
    // The client gets the same id and secret as the server's settings above, as one "id:secret"
    // line.
    std::ofstream(appFile) << kVkApp << ":" << kVkSecret << "\n";
    const std::string shot = storeOn ? "egg-shop.png" : "egg-shop-no-store.png";
    // The replacement may hold several script lines. After a grant the shop must be gone; after a
    // refusal it must still be there, with an alert's button on the stage.
    const std::string after =
        storeOn ? "expect-no-name MENU_ADD_COINS" : "expect-name MENU_ADD_COINS\nexpect-name alertButton0";
    const ProgressRun r = runScript(
        dir / "data", server,
        keptScript("egg-shop.txt", {{"@OUT@", dir.path().string()}, {"@SHOT@", shot}, {"@AFTER@", after}}),
        "--test-social vkm:5301 --device-id e2e-eggs --epoch 1700000000 --test-social-app " +
            appFile.string());
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    EXPECT_TRUE(server.logged("login key issued to vk:5301")) << server.log();

    const auto texts = loggedRecords(r.log, "[texts] ");
    // Records 0 to 4 are indexed below, one for each pack looked at; the last is read from
    // TEXT_EGG_NUM, not TEXT_EGG_BONUSED.
    ASSERT_GE(texts.size(), 5u) << r.log;
    EXPECT_EQ(texts[0].value("TEXT_EGG_BONUSED", ""), "10 000") << texts[0].dump();
    EXPECT_EQ(texts[0].value("TEXT_NEW_PRICE", ""), "1490 руб.");
    EXPECT_EQ(texts[1].value("TEXT_EGG_BONUSED", ""), "5 000");
    EXPECT_EQ(texts[2].value("TEXT_EGG_BONUSED", ""), "2 000");
    EXPECT_EQ(texts[3].value("TEXT_EGG_BONUSED", ""), "1 000");
    EXPECT_EQ(texts[4].value("TEXT_EGG_NUM", ""), "500");

    const auto progress = loggedRecords(r.log, "[progress] ");
    // Three balances: before the egg pack, after the attempt to buy it, and after the booster
    // purchase.
    ASSERT_EQ(progress.size(), 3u) << r.log;
    const int before = progress[0]["c"];
    if (storeOn) {
        // The credit must equal the 14000 coins that the server names in its own grant line.
        EXPECT_EQ(progress[1]["c"], before + 14000);
        EXPECT_TRUE(server.logged("game: development store granted pack 6 (14000 coins) to vk:5301"))
            << server.log();
    } else {
        // A refusal has to show on all sides: the balance stays the same, the server logs the
        // reason, and the client's log repeats it.
        EXPECT_EQ(progress[1]["c"], before) << "nothing credited";
        EXPECT_TRUE(server.logged("store_grant_pack refused for vk:5301: store_disabled"));
        EXPECT_TRUE(r.has("[store] pack 6 not granted: store_disabled")) << r.log;
    }
    // The server charged its own price for the pack and says so.
    const auto charged = r.lastRecordAfter("[Response act= buy_booster");
    // Makes sure that a response was found before its fields are read.
    ASSERT_TRUE(charged.is_object()) << r.log;
    // The server's reply and the client's next logged balance must agree. With the store on both
    // are before + 14000 - 150, that is before + 13850; with it off, before - 150.
    EXPECT_EQ(charged["user"]["money"], progress[1]["c"].get<int>() - 150) << charged.dump();
    EXPECT_EQ(progress[2]["c"], progress[1]["c"].get<int>() - 150);
    EXPECT_TRUE(fs::exists(dir / shot));
}

// Runs the test once per setting. The name function makes the cases end in /StoreOn and /StoreOff
// instead of an index; GoogleTest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Store, EggShopE2E, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "StoreOn" : "StoreOff";
                         });

}  // namespace
