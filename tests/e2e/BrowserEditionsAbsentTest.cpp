// The kept script tests/e2e/scripts/browser-editions-absent.txt on the real client: the desktop
// program starts as the mobile edition, offline, and none of the browser editions' back ends
// starts; the ask key opens the mobile dialog.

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

std::string keptScript(const std::filesystem::path& out) {
    std::ifstream in(std::string(NESTORA_SOURCE_DIR) + "/tests/e2e/scripts/browser-editions-absent.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    for (size_t at; (at = script.find("@OUT@")) != std::string::npos;) script.replace(at, 5, out.string());
    return script;
}

TEST(BrowserEditionsAbsent, TheDesktopStartsAsTheMobileEditionWithoutBrowserBackEnds) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto shots = std::filesystem::path(NESTORA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    const ProgressRun run = runScript(dir / "data", server, keptScript(shots), "");
    ASSERT_EQ(run.run.status, 0) << run.run.output << "\n--- server ---\n" << server.log();

    const auto social = run.lastRecordAfter("[social] ");
    ASSERT_TRUE(social.is_object()) << run.log;
    EXPECT_EQ(social["backend"], "NoNetworkMobile");
    EXPECT_TRUE(social["network"].is_null()) << social;
    // The start lines of the browser back ends.
    for (const char* line : {"[SOCIAL API] Init odnoklassniki network", "[OK] Init odnoklassniki network]",
                             "onOkApiReady", "mobage.me(", "[MBG] the page bridge", "--Refferer recieve"})
        EXPECT_FALSE(run.has(line)) << line;
    EXPECT_TRUE(run.has("[SHOW DIALOG] show_ask_friends")) << run.log;
    EXPECT_TRUE(std::filesystem::exists(shots / "ask-friends-mobile.png"));
}

}  // namespace
