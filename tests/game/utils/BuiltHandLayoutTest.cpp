// The tutorial's pointing hand from the content the build made: on the map, where only the
// start-up group is in, and in a level, with the in-level group loaded beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/AssetLib.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/AssetTestTree.h"
#include "tests/support/OneScaleCopy.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

TEST(BuiltHandLayout, TheHandIsFoundOnTheMapAndInALevel) {
    const fs::path built = fs::path(NESTORA_BINARY_DIR) / "assets";
    if (!fs::exists(built / "textures")) GTEST_SKIP() << "no built content at " << built;
    AssetTestTree tree;
    test::copyOneScale(built, tree.content(), "SD");
    bool begun = false;
    AssetLoader::instance().loadForBegin([&] { begun = true; });
    ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return begun; }, 10000));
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
            EXPECT_NE(GameElementCreater::get("HELP_HAND"), nullptr);
        }
        EXPECT_NE(AssetLib::getGuiTexture("POINTER_HAND")->texture(), AssetLib::getErrorImage()->texture())
            << "the hand's picture is in the start-up atlases";
        EXPECT_EQ(AssetTestTree::log().find("no layout LEFT_HAND"), std::string::npos)
            << AssetTestTree::log();
    }
}

}  // namespace
}  // namespace nestora
