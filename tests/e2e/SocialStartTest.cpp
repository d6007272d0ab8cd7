// The real client's social start without a network: the offline back end, the device's id and
// the player named "Player", as `log-social` reports them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

// The empty last argument gives the client no social network, unlike the shop test's switches,
// though the local server still runs. The device's id is then followed through the start-up log
// and the social record.
TEST(SocialStart, AnOfflineStartIsThePlayerOfTheDevice) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    // The friends line is expected before log-social, so that the record is taken after the empty
    // list was reported.
    const ProgressRun run = runScript(dir / "data", server,
                                      "wait-for \"Preloader remove\" 120000\n"
                                      "expect-log \"all friends: 0\"\n"
                                      "log-social\n"
                                      "deactivate\n",
                                      "");
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n--- server ---\n" << server.log();
    const std::string device = run.deviceId();
    // The id is checked first because the expected texts below are built from it.
    ASSERT_EQ(device.size(), 32u) << run.log;
    EXPECT_TRUE(run.has("[SOCIAL API] Init NoNetwork (0 0 " + device + " 0 0)")) << run.log;
    EXPECT_TRUE(run.has("[TYPE SAVE] local_data null")) << run.log;

    const auto social = run.lastRecordAfter("[social] ");
    // Indexing a constant json value that is null throws, so a missing record has to stop the test
    // here with the log.
    ASSERT_TRUE(social.is_object()) << run.log;
    EXPECT_TRUE(social["network"].is_null()) << social;
    EXPECT_EQ(social["user_id"], device);
    EXPECT_EQ(social["first_name"], "Player");
    EXPECT_EQ(social["last_name"], "Player");
    EXPECT_EQ(social["friends"], 0);
    EXPECT_EQ(social["app_friends"], 0);
    EXPECT_EQ(social["online"], false);
    EXPECT_EQ(social["backend"], "NoNetworkMobile");
}

// The release build's check that the desktop program runs none of the browser editions.
TEST(SocialStart, TheDesktopRunsNoBrowserEdition) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/tests/e2e/scripts/browser-editions-absent.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    // A script file that cannot be opened also leaves the text empty, and this stops the test
    // before a client runs without steps.
    ASSERT_FALSE(script.empty());
    const std::string out = dir.path().string();
    // The search goes on behind the inserted path, so a path that itself held the marker could not
    // make the loop endless. The 5 is the length of @OUT@.
    for (auto at = script.find("@OUT@"); at != std::string::npos; at = script.find("@OUT@", at + out.size()))
        script.replace(at, 5, out);
    const ProgressRun run = runScript(dir / "data", server, script, "");
    // The script's own expectations count through this exit status; the checks below add the
    // social record and the shot.
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n--- server ---\n" << server.log();
    const auto social = run.lastRecordAfter("[social] ");
    EXPECT_TRUE(social["network"].is_null()) << social;
    EXPECT_EQ(social["backend"], "NoNetworkMobile");
    EXPECT_TRUE(std::filesystem::exists(dir / "ask-friends.png"));
}

}  // namespace
