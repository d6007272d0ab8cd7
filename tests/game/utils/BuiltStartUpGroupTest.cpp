// The start-up group of the content the build made, unpacked for one scale as the content
// update leaves it, loaded from its files and then from its cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/AssetLib.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/AssetTestTree.h"
#include "tests/support/OneScaleCopy.h"
#include "vexel/text/BitmapFont.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using test::AssetTestTree;

// The start-up group's fonts among the files of one scale.
size_t unpack(const fs::path& from, const fs::path& to, const std::string& scale) {
    size_t fonts = 0;
    // Copying happens once, when the loop's range is evaluated, and the comparison adds 1 for a
    // ".fnt" file and 0 for the rest.
    for (const fs::path& file : test::copyOneScale(from, to, scale)) fonts += file.extension() == ".fnt";
    return fonts;
}

// Unpacks the content once, then runs the same load and the same checks twice. The passes run
// identical code; what differs is what the first load left on disk for the second.
TEST(BuiltStartUpGroup, LoadsWholeFromFilesAndFromItsCache) {
    const fs::path built = fs::path(NESTORA_BINARY_DIR) / "assets";
    if (!fs::exists(built / "textures")) GTEST_SKIP() << "no built content at " << built;
    AssetTestTree tree;
    const size_t fonts = unpack(built, tree.content(), "SD");
    // With no fonts unpacked, the later comparison with the registry's size would also hold for an
    // empty registry and prove nothing.
    ASSERT_GT(fonts, 0u);
    for (const char* pass : {"files", "cache"}) {
        SCOPED_TRACE(pass);
        bool done = false;
        AssetLoader::instance().loadForBegin([&] { done = true; });
        ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return done; }, 10000));
        auto& store = AssetLib::getAssetManager();
        EXPECT_NE(store.getTextureAtlas("GUI_1_SD"), nullptr);
        EXPECT_GE(Config::atlasCount("GUI_"), 1);
        EXPECT_NE(AssetLib::getGuiTexture("LOADER_CLIP")->texture(), AssetLib::getErrorImage()->texture());
        // One registered name per unpacked ".fnt" file: a font that failed to load, or two that
        // share a name, would make the counts differ.
        EXPECT_EQ(vexel::FontRegistry::names().size(), fonts);
        EXPECT_NE(AssetLib::getLocalizationXml("ru"), nullptr);
        EXPECT_NE(AssetLib::getObject("FONTS_MOB"), nullptr);
        EXPECT_NE(AssetLib::getObject("prices"), nullptr);
        const std::string log = AssetTestTree::log();
        for (const char* bad :
             {"onIoError", "without its picture", "malformed", "not an atlas", "not a bitmap font"})
            EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
        // The unpacked tree is kept between passes, since unpack is not called again.
        AssetTestTree::newRun();
    }
    // The checks in the loop would also succeed if both passes read the files, so this log line is
    // what shows that the cache was used.
    EXPECT_NE(AssetTestTree::log().find("Read launch_game cache"), std::string::npos);
}

}  // namespace
}  // namespace nestora
