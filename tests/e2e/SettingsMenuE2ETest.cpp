// The in-level settings menu in the running game: the Back key closes the open menu without the
// quit dialog and opens that dialog once the menu is closed; a tap outside and the exit button
// close it too; the sound switched off on the map shows on the menu's sound button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

// The "[settings] " records the script logged, in order.
std::vector<nlohmann::json> settingsRecords(const std::string& log) {
    std::vector<nlohmann::json> out;
    const std::string marker = "] [settings] {";
    for (auto at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const auto from = at + marker.size() - 1;
        out.push_back(nlohmann::json::parse(log.substr(from, log.find('\n', from) - from), nullptr, false));
    }
    return out;
}

size_t count(const std::string& log, const std::string& text) {
    size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

TEST(SettingsMenuE2E, BackClosesTheOpenMenuFirstAndOpensTheQuitDialogOnceItIsClosed) {
    TempDir dir;
    LocalServer server{dir};
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string level = nestora::test::writeBlueLevel(dir / "level.json");
    // Level 7 has no tutorial, whose overlay would take the Back key.
    const std::string start = "wait-for \"Preloader remove\" 60000\nplay-level 7 " + level + "\n";
    // A first session switches the sound off on the menu; the switch is kept.
    const ProgressRun first = runScript(
        dir / "data", server,
        start + "tap-name BTN_PAUSEDMENU\nwait 1000\ntap-name BTN_SOUND\nwait 300\ndeactivate\n", "");
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n" << first.log;
    const std::string script =
        start +
        "log-settings\n"
        "tap-name BTN_PAUSEDMENU\nwait 1000\nlog-settings\n"
        "shot " +
        (dir / "open.png").string() +
        "\n"
        "key Back\nwait 1000\nlog-settings\nexpect-no-name MENU_QUIT\n"
        // The level plays on: the menu never paused it.
        "tap-cell 0 7\nwait-settled 5000\nlog-field\n"
        "key Back\nwait-for \"[SHOW DIALOG] SHOW_QUIT\" 3000\nexpect-name MENU_QUIT\n"
        "key Back\nwait 1000\nexpect-no-name MENU_QUIT\n"
        // A tap outside the open menu closes it.
        "tap-name BTN_PAUSEDMENU\nwait 1000\ntap 700 300\nwait 1000\nlog-settings\n"
        // The exit button opens the quit dialog and the menu folds away.
        "tap-name BTN_PAUSEDMENU\nwait 1000\ntap-name BTN_EXIT\nwait-for \"[SHOW DIALOG] SHOW_QUIT\" 3000\n"
        "wait 1000\nlog-settings\nexpect-name MENU_QUIT\n"
        "deactivate\n";
    const ProgressRun r = runScript(dir / "data", server, script, "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    const auto records = settingsRecords(r.log);
    ASSERT_EQ(records.size(), 5u) << r.log;
    const nlohmann::json closedSoundOff{{"open", false}, {"zone", false}, {"sound", 1}, {"music", 0}};
    EXPECT_EQ(records[0], closedSoundOff) << "the sound switched off before the level shows frame 1";
    EXPECT_EQ(records[1], (nlohmann::json{{"open", true}, {"zone", true}, {"sound", 1}, {"music", 0}}));
    EXPECT_EQ(records[2], closedSoundOff) << "Back closed the menu";
    EXPECT_EQ(records[3], closedSoundOff) << "a tap outside closed it";
    EXPECT_EQ(records[4], closedSoundOff) << "the exit folded it away";
    EXPECT_EQ(count(r.log, "[SHOW DIALOG] SHOW_QUIT"), 2u) << "the second Back and the exit, nothing else";
    EXPECT_EQ(count(r.log, "[Key down Back]"), 3u);
    const nlohmann::json field = r.lastRecordAfter("[field] ");
    ASSERT_TRUE(field.is_object()) << r.log;
    EXPECT_EQ(field["score"], 4000) << "the tap after the menu scored its group of 20";
}

}  // namespace
