// The pet of a player logged in to a network (the test back end, its login proved by the
// server's network application), by the real client against a local nestora-server: chosen,
// named, an hour older, and the same pet again at the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

// Plays one networked player through two client runs on one data folder and reads back the pet
// records each run logs. The first run's script has the pet's name filled in and must leave three
// records: before the choice, after naming, and an hour later. The second run must leave one,
// which is compared with the named record, so the order of the runs matters. Both runs share one
// server, which stays up throughout.
constexpr const char* kVkApp = "7001";
constexpr const char* kVkSecret = "e2e-vk-app-secret";

// Only the first @NAME@ is replaced, and a script without the mark comes back unchanged, so
// petName may then be left out. A file that cannot be opened yields an empty script.
std::string script(const std::string& name, const std::string& petName = "") {
    std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/tests/e2e/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string mark = "@NAME@";
    if (const auto at = s.find(mark); at != std::string::npos) s.replace(at, mark.size(), petName);
    return s;
}

/// Every "[pet] " record of the log, oldest first.
std::vector<nlohmann::json> petRecords(const std::string& log) {
    std::vector<nlohmann::json> out;
    const std::string prefix = "[pet] {";
    for (auto at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        // Steps back one character from the prefix's end so that the opening brace stays in the
        // parsed text.
        const auto from = at + prefix.size() - 1;
        // With exceptions off, a malformed record becomes a discarded value and still counts
        // towards the size. On a last line without a newline, the huge length is cut at the log's
        // end.
        out.push_back(nlohmann::json::parse(log.substr(from, log.find('\n', from) - from), nullptr, false));
    }
    return out;
}

TEST(PetE2E, AChosenAndNamedOwlAgesAnHourAndComesBackAtTheNextStart) {
    TempDir dir;
    LocalServer server(dir, std::string(R"({"min_level_seconds": 0, "vk_app_id": ")") + kVkApp +
                                R"(", "vk_app_secret": ")" + kVkSecret + R"("})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto appFile = dir / "vk-app.txt";
    // The client's proof must be made with the same id and secret the server was configured with
    // above.
    std::ofstream(appFile) << kVkApp << ":" << kVkSecret << "\n";
    const std::string identity =
        "--test-social vkm:5401 --device-id e2e-pet --epoch 1700000000 --test-social-app " + appFile.string();

    const ProgressRun first = runScript(dir / "data", server, script("pet.txt", "Совушка"), identity);
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n"
                                   << first.log << "\n--- server ---\n"
                                   << server.log();
    const auto records = petRecords(first.log);
    // Fatal, because the fixed indexes below need exactly three records.
    ASSERT_EQ(records.size(), 3u) << first.log;
    EXPECT_EQ(records[0]["id"], 0) << "no pet before the choice";
    EXPECT_EQ(records[0]["lifeSeconds"], 1800);

    const nlohmann::json& named = records[1];
    EXPECT_GT(named["id"].get<int>(), 0) << named.dump();
    EXPECT_EQ(named["species"], "OWL");
    EXPECT_EQ(named["name"], "Совушка");
    EXPECT_NEAR(named["hunger"].get<double>(), 100, 0.01);
    EXPECT_NEAR(named["happiness"].get<double>(), 100, 0.01);
    EXPECT_EQ(named["abilities"], true);
    EXPECT_EQ(named["regeneration"], -300) << "the server's table for the owl";
    EXPECT_DOUBLE_EQ(named["cloudFactor"].get<double>(), 1.2);
    // The base 1800 seconds less the owl's 300 gives 1500.
    EXPECT_EQ(named["lifeSeconds"], 1500) << "the owl's abilities reach the lives timer";

    const nlohmann::json& older = records[2];
    // Compares the drop rather than the absolute value, so the hour's loss is checked apart from
    // the starting level.
    EXPECT_NEAR(named["hunger"].get<double>() - older["hunger"].get<double>(), 4.16, 0.01);
    EXPECT_NEAR(named["happiness"].get<double>() - older["happiness"].get<double>(), 2.08, 0.01);
    EXPECT_EQ(older["lifeSeconds"], 1500);

    // The same folder and identity make this a restart of the same player, not a new login
    // elsewhere.
    const ProgressRun again = runScript(dir / "data", server, script("pet-again.txt"), identity);
    ASSERT_EQ(again.run.status, 0) << again.run.output << "\n" << again.log;
    const auto reloaded = petRecords(again.log);
    ASSERT_EQ(reloaded.size(), 1u) << again.log;
    EXPECT_EQ(reloaded[0]["id"], named["id"]);
    EXPECT_EQ(reloaded[0]["species"], "OWL");
    EXPECT_EQ(reloaded[0]["name"], "Совушка");
}

}  // namespace
