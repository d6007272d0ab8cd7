// The in-level carousel's buttons as players see them, by a headless client against a local
// server: locked below their unlock levels, open with their counts at level 31, one lower after a use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/FieldScript.h"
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
    return nestora::test::contentWithBoosters(dir, [](nlohmann::json& entry) {
        if (entry.contains("pack_1")) entry["pack_1"]["price"] = 10;
    });
}

/// The "[boosters] " lines of a log, parsed.
std::vector<nlohmann::json> boosterLines(const std::string& log) {
    std::vector<nlohmann::json> out;
    const std::string mark = "[boosters] ";
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const auto end = log.find('\n', at);
        out.push_back(
            nlohmann::json::parse(log.substr(at + mark.size(), end - at - mark.size()), nullptr, false));
    }
    return out;
}

nlohmann::json button(const nlohmann::json& line, const std::string& name) {
    for (const auto& b : line)
        if (b.value("name", "") == name) return b;
    return nullptr;
}

class BoosterButtonsE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    // Every run's test back end is lent the VK application: a moderator id is taken only with
    // the network's proof.
    ProgressRun run(const std::string& script, const std::string& device) {
        const auto app = dir / "vk-app.txt";
        std::ofstream(app) << nestora::e2e::kVkApp << ":" << nestora::e2e::kVkSecret << "\n";
        return runScript(dir / ("data-" + device), server,
                         "wait-for \"[Connection.onAuthCommandCallBack]\" 120000\n"
                         "wait-for \"Preloader remove\" 60000\n" +
                             script + "deactivate\n",
                         "--test-social vkm:" + device + " --device-id e2e-buttons-" + device +
                             " --epoch 1700000000 --test-social-app " + app.string());
    }

    TempDir dir;
    LocalServer server{dir,
                       std::string(R"({"min_level_seconds": 0, "moderators": ["vk:5101"], "vk_app_id": ")") +
                           nestora::e2e::kVkApp + R"(", "vk_app_secret": ")" + nestora::e2e::kVkSecret +
                           R"("})",
                       cheapContent(dir.path())};
};

TEST_F(BoosterButtonsE2E, ALevelOnePlayerSeesEveryBoosterLocked) {
    auto level = nestora::test::blueLevel(7);
    level["boosters"] = {"pick", "ball", "nippers", "petard", "key", "spring", "stepCancel", "rainbow"};
    std::ofstream(dir / "level.json") << level.dump();
    const auto shot = dir / "locked.png";
    const ProgressRun r = run("play-level 1 " + (dir / "level.json").string() +
                                  "\nwait 1500\nlog-boosters\nshot " + shot.string() + "\n",
                              "5100");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log << "\n--- server ---\n" << server.log();
    const auto lines = boosterLines(r.log);
    ASSERT_EQ(lines.size(), 1u) << r.log;
    ASSERT_EQ(lines[0].size(), 8u) << lines[0].dump();
    for (const auto& b : lines[0]) {
        EXPECT_FALSE(b["enabled"].get<bool>()) << b.dump();
        EXPECT_TRUE(b["lock"].get<bool>()) << b.dump();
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
    for (const auto& b : lines[0]) {
        EXPECT_TRUE(b["enabled"].get<bool>()) << b.dump();
        EXPECT_FALSE(b["lock"].get<bool>()) << b.dump();
    }
    EXPECT_EQ(button(lines[0], "pick")["count"], "3");
    EXPECT_EQ(button(lines[0], "ball")["count"], "3");
    EXPECT_TRUE(button(lines[0], "key")["count"].is_null()) << "none owned";
    EXPECT_EQ(button(lines[1], "pick")["count"], "2");
    EXPECT_FALSE(button(lines[1], "pick")["lock"].get<bool>()) << "the level lists the pick";
    EXPECT_EQ(button(lines[1], "ball")["count"], "3");
    EXPECT_TRUE(fs::exists(before));
    EXPECT_TRUE(fs::exists(after));
}

}  // namespace
