// The quit dialog in a level, played by the real client against the real server: the Back key
// opens it over the stopped field, its quit button ends the level as lost, and a level that ends
// by itself while it is open takes it away. The server hands out the wall posts' pictures built
// with the game.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include "tests/e2e/LocalServer.h"
#include "tests/e2e/PictureCompare.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

class SystemDialogsE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }
    /// Level 20 on its screen, then the Back key: the quit dialog over the field.
    std::string quitDialogOpen() const {
        return "wait-for \"Preloader remove\" 180000\n"
               "play-level 20\n"
               "wait 500\n"
               "shot " +
               (dir / "level.png").string() +
               "\n"
               "key Back\n"
               "wait-for \"[SHOW DIALOG] SHOW_QUIT\" 2000\n"
               "wait 600\n"
               "expect-name MENU_QUIT\n"
               "expect-name BTN_GREY_QUIT\n"
               "shot " +
               (dir / "quit.png").string() + "\n";
    }
    ProgressRun play(const std::string& script) {
        return runScript(dir / "player", server, script, "--size 768x1024");
    }

    TempDir dir;
    LocalServer server{dir};
};

TEST_F(SystemDialogsE2E, TheQuitButtonEndsTheLevelAsLost) {
    const ProgressRun run = play(quitDialogOpen() +
                                 "tap-name BTN_GREY_QUIT\n"
                                 "expect-level-end lost 5000\n"
                                 "expect-no-name MENU_QUIT\n"
                                 "deactivate\n");
    ASSERT_EQ(run.run.status, 0) << run.run.output << run.log;
    // The dialog stands over the middle of the screen.
    EXPECT_GT(nestora::test::differing(dir / "level.png", dir / "quit.png", 300, 700), 0.3);
}

TEST_F(SystemDialogsE2E, ALevelThatEndsWhileTheDialogIsOpenTakesItAway) {
    const ProgressRun run = play(quitDialogOpen() +
                                 "end-level won 1200 3\n"
                                 "wait-for \"[SHOW DIALOG] win_game\" 20000\n"
                                 "wait 1000\n"
                                 "expect-no-name MENU_QUIT\n"
                                 "expect-no-name BTN_GREY_QUIT\n"
                                 "shot " +
                                 (dir / "won.png").string() +
                                 "\n"
                                 "deactivate\n");
    ASSERT_EQ(run.run.status, 0) << run.run.output << run.log;
}

TEST_F(SystemDialogsE2E, TheServerHandsOutTheWallPostPicturesBuiltWithTheGame) {
    httplib::Client client("127.0.0.1", server.port());
    for (const char* name : {"complete_1.jpg", "location_13.jpg", "break_record_map.jpg", "booster_8.jpg"}) {
        auto res = client.Get(std::string("/nestora_mobile/assets/posts/") + name);
        ASSERT_TRUE(res) << name;
        EXPECT_EQ(res->status, 200) << name;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/jpeg") << name;
        const std::vector<uint8_t> bytes(res->body.begin(), res->body.end());
        auto picture = vexel::ImageDecoder::decode(bytes);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width, 600) << name;
    }
    EXPECT_EQ(client.Get("/nestora_mobile/assets/posts/location_14.jpg")->status, 404);
}

}  // namespace
