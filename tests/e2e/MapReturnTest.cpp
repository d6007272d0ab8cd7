// The return to the map in the real program against a local server: a new player wins the 15
// levels of location 1 in turn; after each win the map glides to the next level, the player's
// photo walks there, and the next start dialog opens by itself (the map tutorials of levels 2, 3
// and 8 instead), after the notice of a booster the win unlocked (levels 4, 7, 10, 13); after
// level 15 the location-completed dialog opens, and after it the start dialog of location 2,
// level 1.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

bool hasMapTutorial(int globalLevel) {
    return globalLevel == 2 || globalLevel == 3 || globalLevel == 8;
}

// The shipped boosters' unlock levels: the win that reaches one shows its notice first.
bool unlocksBooster(int globalLevel) {
    return globalLevel == 4 || globalLevel == 7 || globalLevel == 10 || globalLevel == 13;
}

// Level k won from its start dialog with one forced end, then the won dialog's continue button.
std::string winLevel(int k, const std::string& levelFile) {
    return "play-level " + std::to_string(k) + " " + levelFile +
           "\n"
           "end-level won 3500 2\n"
           "wait-for \"[SHOW DIALOG] win_game\" 10000\n"
           "wait 1500\n"
           "tap-name BTN_BLUE\n";
}

class MapReturnE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    std::string shot(const char* name) const { return (dir / name).string(); }

    TempDir dir;
    LocalServer server{dir};
    std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
};

TEST_F(MapReturnE2E, FifteenWinsWalkThePhotoUpTheRoadAndOpenTheNextLocation) {
    std::string script = "wait-for \"Preloader remove\" 60000\nwait-for \"Field.start()\" 60000\nwait 2000\n";
    for (int k = 1; k <= 15; ++k) {
        script += winLevel(k, levelFile);
        if (k == 15) break;
        if (unlocksBooster(k + 1))
            script += "wait-for \"[SHOW DIALOG] show_unlock_booster\" 20000\nwait 1500\ntap-name BTN_PINK\n";
        script += "wait-for \"MAP MOVED TO LEVEL " + std::to_string(k + 1) + " LOCATION 1\" 30000\n";
        if (k == 1) script += "wait 600\nshot " + shot("walking.png") + "\nexpect-name myProfile\n";
        if (hasMapTutorial(k + 1))
            script += "wait 2000\nexpect-name tutorial\n";
        else
            script += "wait-for \"[SHOW DIALOG] start_game\" 10000\nwait 500\n";
        if (k == 3) script += "shot " + shot("start4.png") + "\n";
    }
    script +=
        "wait-for \"MAP INITIATED\" 30000\n"
        "wait 6000\n"
        "shot " +
        shot("location.png") +
        "\n"
        "tap-name BTN_PINK\n"
        "wait-for \"MAP MOVED TO LEVEL 1 LOCATION 2\" 30000\n"
        "wait-for \"[SHOW DIALOG] start_game\" 10000\n"
        "deactivate\n";
    const ProgressRun r = runScript(dir / "data", server, script, "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(r.has("lvl_open")) << "the opened level's sound";
    EXPECT_EQ(r.lastLineAfter("Starting level "), "15 location 1 (15) ") << "the log adds a blank";
    // The map tutorial's level is kept, so the next showing does not ask again.
    EXPECT_TRUE(r.has("[SAVE]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~   LastMapTutorialLevel"));

    // The location dialog: its light-blue body fills the screen's middle.
    auto location = vexel::ImageDecoder::decodeFile(dir / "location.png");
    ASSERT_TRUE(location);
    const uint8_t* middle = location->at(location->width / 2, location->height * 3 / 8);
    EXPECT_GT(middle[2], 180) << "the body's blue";
    EXPECT_GT(middle[2], middle[0]);
    // The start dialog of level 4 opened by itself over the map.
    auto start = vexel::ImageDecoder::decodeFile(dir / "start4.png");
    ASSERT_TRUE(start);
    // Between the booster strip and the play button: the panel itself, clear of its texts.
    const uint8_t* panel = start->at(start->width / 2, start->height * 71 / 100);
    EXPECT_GT(panel[0], 200) << "the start dialog's cream panel";
}

}  // namespace
