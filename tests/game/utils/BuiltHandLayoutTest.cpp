// The tutorial's pointing hand from the content the build made: on the map, where only the
// start-up group is in, and in a level, with the in-level group loaded beside it; its
// fingertip at its origin.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/AssetLib.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/AssetTestTree.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

TEST(BuiltHandLayout, TheHandIsFoundOnTheMapAndInALevel) {
    AssetTestTree tree;
    if (!fs::exists(fs::path(NESTORA_BINARY_DIR) / "assets" / "textures")) GTEST_SKIP() << "no built content";
    ASSERT_TRUE(tree.beginWithBuiltContent());
    struct Case {
        const char* where;
        bool ingame;
    };
    // The map after a level: the in-level group has been loaded and taken out again.
    for (const Case c : {Case{"a level", true}, Case{"the map", false}}) {
        SCOPED_TRACE(c.where);
        if (c.ingame) {
            bool loaded = false;
            AssetLoader::instance().loadIngame([&] { loaded = true; });
            ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return loaded; }, 10000));
        } else {
            AssetLoader::instance().unloadIngame();
        }
        for (const bool portrait : {true, false}) {
            Config::isPortrait = portrait;
            EXPECT_NE(AssetLib::getObject(portrait ? "LEFT_HAND_V" : "LEFT_HAND_H"), nullptr);
            const auto hand =
                std::dynamic_pointer_cast<BaseVexelGameElement>(GameElementCreater::get("HELP_HAND"));
            ASSERT_NE(hand, nullptr);
            // The overlay puts the hand's origin on the point it aims at (a block's edge), so the
            // fingertip, the top of the upright picture, must be that origin: the picture stood
            // 45 px right of it and 54 px below, and the first lesson pointed off the field.
            hand->tick();
            const auto drawn = hand->getBounds(hand.get());
            EXPECT_GT(drawn.height, 50) << "the hand has its picture";
            EXPECT_LE(drawn.y, 0);
            EXPECT_GT(drawn.y, -10);
            EXPECT_LT(drawn.x, 0);
            EXPECT_GT(drawn.x + drawn.width, 0);
        }
        EXPECT_NE(AssetLib::getGuiTexture("POINTER_HAND")->texture(), AssetLib::getErrorImage()->texture())
            << "the hand's picture is in the start-up atlases";
        EXPECT_EQ(AssetTestTree::log().find("no layout LEFT_HAND"), std::string::npos)
            << AssetTestTree::log();
    }
}

}  // namespace
}  // namespace nestora
