// The in-level carousel's buttons as players see them, by a headless client against a local
// server: locked below their unlock levels, open with their counts at level 31, one lower after a
// use; and a new player's first boosters, given by the win that reaches their unlock level.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
#include "tests/e2e/KeptScript.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/e2e/ServedContent.h"
#include "tests/e2e/VkTestApplication.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

/// The unlock levels stay as shipped (4 to 31); only the packs of 3 cost 10 coins, so a new
/// player can buy two.
fs::path cheapContent(const fs::path& dir) {
    // The edit sees each object entry of the booster table in the copy under `dir`. The check for
    // the pack comes first because indexing a missing key would add a pack to an entry that sells
    // none.
    return nestora::test::contentWithBoosters(dir, [](nlohmann::json& entry) {
        if (entry.contains("pack_1")) entry["pack_1"]["price"] = 10;
    });
}

/// The "[boosters] " lines of a log, parsed.
std::vector<nlohmann::json> boosterLines(const std::string& log) {
    std::vector<nlohmann::json> out;
    const std::string mark = "[boosters] ";
    // The search goes on one character past the last mark, so the lines come out in log order:
    // index 0 is the first `log-boosters` of a script.
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        // On a last line without a newline `end` is npos; the length below is then still far past
        // the text, and substr cuts it at the end of the log.
        const auto end = log.find('\n', at);
        // A line that is no valid JSON becomes a discarded value instead of an exception, and
        // still counts in the size that the tests check.
        out.push_back(
            nlohmann::json::parse(log.substr(at + mark.size(), end - at - mark.size()), nullptr, false));
    }
    return out;
}

// Finds a button by its name in one parsed line. An unknown name gives a JSON null, so comparing
// its count with "3" fails.
nlohmann::json button(const nlohmann::json& line, const std::string& name) {
    for (const auto& b : line)
        if (b.value("name", "") == name) return b;
    return nullptr;
}

// gtest builds a new fixture for each test, so each has its own folder, server and player stock,
// and what one test buys never shows in another.
class BoosterButtonsE2E : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no client is started against a
    // server that has no port.
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    // Every run's test back end is lent the VK application: a moderator id is taken only with
    // the network's proof.
    ProgressRun run(const std::string& script, const std::string& device) {
        const auto app = dir / "vk-app.txt";
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the client is given its path.
        std::ofstream(app) << nestora::e2e::kVkApp << ":" << nestora::e2e::kVkSecret << "\n";
        // The caller's script starts only after the login reply and the end of the preloader. It
        // must end with a newline, or `deactivate` would run into its last command. `device` is
        // the VK id, the tail of the device id and the name of the data folder at once.
        return runScript(dir / ("data-" + device), server,
                         "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
                         "wait-for \"Preloader remove\" 60000\n" +
                             script + "deactivate\n",
                         "--test-social vkm:" + device + " --device-id e2e-buttons-" + device +
                             " --epoch 1700000000 --test-social-app " + app.string());
    }

    // Must stay above `server`: members are built in this order and the server's initialisers use
    // the folder. On the way out the server goes first, its folder after it.
    TempDir dir;
    // The JSON is joined from pieces and the application's id and secret go in unescaped, so
    // neither may hold a quote. They are the same constants that `run` hands to the client. Of the
    // two players used here only 5101 is a moderator.
    LocalServer server{dir,
                       std::string(R"({"min_level_seconds": 0, "moderators": ["vk:5101"], "vk_app_id": ")") +
                           nestora::e2e::kVkApp + R"(", "vk_app_secret": ")" + nestora::e2e::kVkSecret +
                           R"("})",
                       cheapContent(dir.path())};
};

TEST_F(BoosterButtonsE2E, ALevelOnePlayerSeesEveryBoosterLocked) {
    auto level = nestora::test::blueLevel(7);
    // Lists all eight boosters, so the one logged line must have eight buttons.
    level["boosters"] = {"pick", "ball", "nippers", "petard", "key", "spring", "stepCancel", "rainbow"};
    std::ofstream(dir / "level.json") << level.dump();
    const auto shot = dir / "locked.png";
    const ProgressRun r = run("play-level 1 " + (dir / "level.json").string() +
                                  "\nwait 1500\nlog-boosters\nshot " + shot.string() + "\n",
                              "5100");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto lines = boosterLines(r.log);
    // Fatal, because `lines[0]` is read next.
    ASSERT_EQ(lines.size(), 1u) << r.log;
    ASSERT_EQ(lines[0].size(), 8u) << lines[0].dump();
    for (const auto& b : lines[0]) {
        EXPECT_FALSE(b["enabled"].get<bool>()) << b.dump();
        EXPECT_TRUE(b["lock"].get<bool>()) << b.dump();
        // A locked button has no count at all, not a "0".
        EXPECT_TRUE(b["count"].is_null()) << b.dump();
    }
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(BoosterButtonsE2E, ALevel31PlayerWithAPickAndABallSeesThemOpenAndAUseTakesOne) {
    auto level = nestora::test::blueLevel(7);
    level["boosters"] = {"pick", "ball", "nippers", "petard", "key", "spring", "stepCancel", "rainbow"};
    std::ofstream(dir / "level.json") << level.dump();
    const auto before = dir / "open.png";
    const auto after = dir / "used.png";
    // Booster 1 is the pick and 2 the ball, each bought as a pack of 3. Level 31 is the highest
    // unlock level, so it must be open before the carousel is logged. The waits let each purchase
    // finish before the next command. `use-booster` takes column, then row: the pick hits column 0
    // of row 7.
    const ProgressRun r =
        run("debug-open-level 31\nwait-for \"debug_load_level_ready\" 20000\nwait 2000\n"
            "buy-booster 1\nwait 3000\nbuy-booster 2\nwait 3000\n"
            "play-level 31 " +
                (dir / "level.json").string() + "\nwait 1500\nlog-boosters\nshot " + before.string() +
                "\nuse-booster pick 0 7\nwait-settled 8000\nwait 3000\nlog-boosters\nshot " + after.string() +
                "\n",
            "5101");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto lines = boosterLines(r.log);
    ASSERT_EQ(lines.size(), 2u) << r.log;
    // Being open depends on the level and not on the stock: the six boosters that were not bought
    // must be enabled too.
    for (const auto& b : lines[0]) {
        EXPECT_TRUE(b["enabled"].get<bool>()) << b.dump();
        EXPECT_FALSE(b["lock"].get<bool>()) << b.dump();
    }
    // The count is the text on the button, so it is compared with a string.
    EXPECT_EQ(button(lines[0], "pick")["count"], "3");
    EXPECT_EQ(button(lines[0], "ball")["count"], "3");
    EXPECT_TRUE(button(lines[0], "key")["count"].is_null()) << "none owned";
    // 3 bought less 1 used is 2, while the ball below stays at 3: a use takes from its own stock
    // only.
    EXPECT_EQ(button(lines[1], "pick")["count"], "2");
    EXPECT_FALSE(button(lines[1], "pick")["lock"].get<bool>()) << "the level lists the pick";
    EXPECT_EQ(button(lines[1], "ball")["count"], "3");
    EXPECT_TRUE(fs::exists(before));
    EXPECT_TRUE(fs::exists(after));
}

TEST(BoosterUnlockRoadE2E, TheWinReachingThePicksLevelGivesItsNoticeAndThreePicksAndLevel9TeachesItFree) {
    // A new player with the shipped boosters: no booster owned, the pick opens at level 4.
    TempDir dir;
    // No settings and no edited content, unlike the fixture's server: the gift and the unlock
    // levels must be the shipped ones.
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto shots = dir / "shots";
    fs::create_directories(shots);
    // The kept script writes its pictures where @OUT@ stands, so the folder is made first and its
    // path put in.
    const ProgressRun r = runScript(
        dir / "data", server,
        nestora::test::keptScript("road-booster-unlock.txt", {{"@OUT@", shots.string()}}), "--size 720x1280");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    // The notice opens once and shows the gift.
    const auto notice = r.log.find("[SHOW DIALOG] show_unlock_booster");
    ASSERT_NE(notice, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("[SHOW DIALOG] show_unlock_booster", notice + 1), std::string::npos);
    // The first record holds the texts of the notice, the second those of level 9's tip.
    const auto texts = nestora::test::loggedRecords(r.log, "[texts] ");
    ASSERT_EQ(texts.size(), 2u) << r.log;
    EXPECT_EQ(texts[0].value("TEXT_10_ADD_3", ""), "x3") << texts[0].dump();
    EXPECT_EQ(texts[0].value("TEXT_BUSTER_NUM", ""), "3") << "its button shows the gift: " << texts[0].dump();
    // Level 9's tip names the booster as the notice's title does: the name after its first
    // letter, which the tip writes in lower case.
    std::string name = texts[0].value("TEXT_AMULETH_NAME", "");
    // Each quote mark is two bytes in UTF-8, so its whole size is erased, not one character.
    for (const std::string quote : {"«", "»"})
        if (auto at = name.find(quote); at != std::string::npos) name.erase(at, quote.size());
    // More than two bytes must be left, since the first letter may take two. An empty rest would
    // be found in any tip and prove nothing.
    ASSERT_GT(name.size(), 2u) << texts[0].dump();
    // A first byte from 0xC0 up starts a letter of several bytes in UTF-8; a Cyrillic one takes
    // two, such as 0xD0 0x9A, and a Latin one takes one. Without the cast a signed char would be
    // negative and never reach 0xC0.
    const std::string rest = name.substr(static_cast<unsigned char>(name[0]) >= 0xC0 ? 2 : 1);
    EXPECT_NE(texts[1].value("TEXT_TIPS", "").find(rest), std::string::npos) << texts[1].dump();

    const auto lines = boosterLines(r.log);
    // The first line is level 4's carousel, the second level 9's.
    ASSERT_EQ(lines.size(), 2u) << r.log;
    const auto pick = button(lines[0], "pick");
    ASSERT_TRUE(pick.is_object()) << lines[0].dump();
    EXPECT_EQ(pick["count"], "3") << "level 4 holds the three picks";
    EXPECT_TRUE(pick["enabled"].get<bool>());
    EXPECT_FALSE(pick["lock"].get<bool>());
    EXPECT_TRUE(button(lines[0], "ball")["count"].is_null()) << "the ball opens at level 7";
    // The inner search gives the start of the outer one, so the end must come after this
    // tutorial's start. If the tutorial never started, the outer search begins at npos and finds
    // nothing, and the check fails too.
    EXPECT_NE(r.log.find("Tutorial finished.", r.log.find("SHOW TUTOR id_mask = 92")), std::string::npos);
    EXPECT_EQ(button(lines[1], "pick")["count"], "3") << "the tutorial's pick is free";
    for (const char* picture : {"unlock-notice.png", "level4-carousel.png", "level9-pick-tutorial.png"})
        EXPECT_TRUE(fs::exists(shots / picture)) << picture;
}

}  // namespace
