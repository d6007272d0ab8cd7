// The built content served on loopback, installed by the content update and loaded by the
// asset loader: the first run downloads and reads the start-up group from its files, the next
// run downloads nothing and reads it from its cache.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/AssetLib.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/cache/AssetsCache.h"
#include "server/http/HttpFront.h"
#include "tests/game/net/update/UpdateFixture.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/BitmapFont.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;

class ContentToAssetsFlowTest : public test::UpdateFixture {
protected:
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        UpdateFixture::TearDown();
    }
    // The start-up's hand-over: a new version makes the caches stale, then the start-up group.
    bool loadStartUp() {
        if (*result) AssetsCache::clear();
        Config::contentDir = assets();
        Config::assetScaleFactor = 1;
        bool done = false;
        AssetLoader::instance().loadForBegin([&] { done = true; });
        for (int i = 0; i < 5000 && !done; ++i) step();
        return done;
    }
};

TEST_F(ContentToAssetsFlowTest, FirstRunDownloadsAndReadsFilesNextRunReadsTheCache) {
    server::HttpFront front([](const std::string&) {});
    if (!serveBuiltContent(front)) GTEST_SKIP() << "no content build";

    begin(IpManager::getUpdateIp());
    ASSERT_TRUE(runUntilDone()) << log();
    ASSERT_TRUE(result->has_value());
    EXPECT_GT(count("zip"), 0);
    ASSERT_TRUE(loadStartUp());
    EXPECT_NE(AssetLib::getAssetManager().getTextureAtlas("GUI_1_SD"), nullptr);
    EXPECT_NE(AssetLib::getLocalizationXml("ru"), nullptr);
    EXPECT_NE(AssetLib::getObject("FONTS_MOB"), nullptr);
    EXPECT_FALSE(vexel::FontRegistry::names().empty());
    EXPECT_TRUE(fs::exists(tmp / "client/cache/launch_game.bin"));
    EXPECT_EQ(log().find("onIoError"), std::string::npos) << log();

    restart();
    AssetLoader::resetInstance();
    AssetLib::reset();
    vexel::FontRegistry::reset();
    Log::resetForTests();
    begin(IpManager::getUpdateIp());
    ASSERT_TRUE(runUntilDone()) << log();
    EXPECT_EQ(count("zip"), 0) << "nothing to download";
    ASSERT_TRUE(loadStartUp());
    EXPECT_NE(log().find("Read launch_game cache"), std::string::npos) << log();
    EXPECT_NE(AssetLib::getAssetManager().getTextureAtlas("GUI_1_SD"), nullptr);
    EXPECT_FALSE(vexel::FontRegistry::names().empty());
    front.stop();
}

}  // namespace
}  // namespace nestora
