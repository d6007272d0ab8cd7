// The saga map in the real program against a local server: after a lost level the map is back
// with the level's road point playable, a tap on it opens the start dialog, a drag and a pinch
// move it and the view is stored when the application leaves, the settings open and Back closes
// them.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

class MapScreenE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }

    TempDir dir;
    LocalServer server{dir};
    std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
};

TEST_F(MapScreenE2E, AfterALostLevelThePointPlaysAndTheViewIsKept) {
    const auto shot = dir / "map.png";
    const ProgressRun r = runScript(dir / "data", server,
                                    "wait-for \"Preloader remove\" 60000\n"
                                    "play-level 1 " +
                                        levelFile +
                                        "\n"
                                        "end-level lost\n"
                                        "expect-level-end lost\n"
                                        "wait-for \"[SHOW DIALOG] lose_game\" 10000\n"
                                        "key Back\n"
                                        "wait-for \"MAP INITIATED\" 30000\n"
                                        "wait 2000\n"
                                        "expect-name ROAD_POINT__1\n"
                                        "shot " +
                                        shot.string() +
                                        "\n"
                                        "tap-name BLUE_CANDY\n"
                                        "wait-for \"start_game\" 20000\n"
                                        "key Back\n"
                                        "wait 2000\n"
                                        "press 200 500\nmove 240 540\nmove 280 580\nrelease 280 580\n"
                                        "wait 1000\n"
                                        "pinch 384 600 1.4\n"
                                        "wait 1000\n"
                                        "tap-name BTN_PAUSEDMENU\n"
                                        "wait 1000\n"
                                        "expect-name BTN_PAUSE_MENUCLOSE\n"
                                        "key Back\n"
                                        "wait 1000\n"
                                        "expect-no-name BTN_PAUSE_MENUCLOSE\n"
                                        "deactivate\n",
                                    "");
    ASSERT_EQ(r.run.status, 0) << r.run.output << "\n" << r.log;
    EXPECT_TRUE(r.has("button1")) << "the point's tap";
    // The map is drawn, not black: the grass covers the screen's middle.
    auto pixels = vexel::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(pixels) << shot;
    const uint8_t* centre = pixels->at(pixels->width / 2, pixels->height / 2);
    EXPECT_GT(centre[1], 150) << "the centre shows grass";
    EXPECT_GT(centre[1], centre[2]);
    // The pinch is kept in the default store when the application leaves.
    const std::string stored = nestora::test::readFile(dir / "data" / "stores" / "vintor.json");
    const auto view = nlohmann::json::parse(stored, nullptr, false);
    ASSERT_TRUE(view.is_object() && view.contains("mapScale")) << stored;
    EXPECT_GT(view["mapScale"]["scaleX"].get<double>(), 1.1);
}

}  // namespace
