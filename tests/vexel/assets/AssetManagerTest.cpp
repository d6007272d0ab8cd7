/*
 * Loads small content folders written to a temporary directory and checks what the asset manager
 * makes of them. Files or folders are queued with enqueue(), loadQueue() starts the load with a
 * progress callback, and repeated step() calls do the work until one returns false; only then do
 * the tests look assets up by name. The fixture writes a fresh tree for each test, mixing good
 * files with broken ones. Bitmap fonts are also checked in the global FontRegistry, which is state
 * shared beyond a single manager.
 */
#include "vexel/assets/AssetManager.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::writeAll;
using vexel::AssetManager;
using vexel::PixelBuffer;

// The ASSERT inside returns only from this helper, not from the calling test, so a failed write is
// reported but the test still goes on.
void writePicture(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    PixelBuffer p(w, h);
    // The value wraps at 256, which gives the picture varying bytes in place of one flat colour.
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(vexel::ImageDecoder::savePng(p, path));
}

// A content folder like the game's: atlases of two scales, a loose picture, a font, data,
// a document, a sound, raw bytes and some broken files.
class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path root = dir.path();
        writePicture(root / "textures/GUI_1_HD.png", 64, 32);
        // BIRD_0002 is listed before BIRD_0001 on purpose for the sorting checks: file order must
        // not show through in query results.
        writeAll(root / "textures/GUI_1_HD.xml", R"(<TextureAtlas imagePath="GUI_1_HD.png">
            <SubTexture name="BIRD_0002" x="20" y="0" width="20" height="20"/>
            <SubTexture name="BIRD_0001" x="0" y="0" width="20" height="20"/>
            <SubTexture name="BUTTON" x="40" y="0" width="24" height="32"/>
          </TextureAtlas>)");
        writePicture(root / "textures/INGAME_1_SD.png", 16, 16);
        writeAll(root / "textures/INGAME_1_SD.xml", R"(<TextureAtlas imagePath="INGAME_1_SD.png">
            <SubTexture name="BIRD_0003" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
        // The BIRD_ frames are spread over a loose picture and two atlases, so a prefix query has
        // to gather them from all three.
        writePicture(root / "textures/BIRD_0000.png", 4, 4);
        writePicture(root / "font/blockheavy.png", 32, 16);
        writeAll(root / "font/blockheavy.fnt", R"(<font><info face="Block" size="10"/>
            <common lineHeight="12" base="9"/><pages><page id="0" file="blockheavy.png"/></pages>
            <chars><char id="65" x="0" y="0" width="8" height="10" xadvance="10"/></chars></font>)");
        writeAll(root / "data/FONTS_MOB.json", R"({"data": {"menu": []}})");
        // This shares its name with broken.png, so both the object and the texture lookup of
        // "broken" have a file that must fail.
        writeAll(root / "data/broken.json", R"({"data": )");
        writeAll(root / "localization/ru.xml", R"(<LocalizationText><t k="OK">Да</t></LocalizationText>)");
        writeAll(root / "localization/bad.xml", "<LocalizationText><t>");
        writeAll(root / "textures/orphan.xml", R"(<TextureAtlas imagePath="missing.png"/>)");
        writeAll(root / "textures/broken.png", "not a picture at all");
        // The length is given because the text holds a zero byte that would otherwise end it: 5
        // bytes here and 6 of "frames" make the 11 checked later.
        writeAll(root / "music/click.mp3", std::string("ID3\x03\x00", 5) + "frames");
        writeAll(root / "other/level.bin", "\x01\x02\x03");
        writeAll(root / ".hidden/secret.json", "{}");
    }

    // Runs a load to its end through step(), as the frame loop does.
    std::vector<double> loadAll(AssetManager& assets, int maxSteps = 1000) {
        std::vector<double> ratios;
        // EXPECT is used because ASSERT needs a function returning void, and this one returns the
        // ratios.
        EXPECT_TRUE(assets.loadQueue([&](double r) { ratios.push_back(r); }));
        // The step limit keeps a load that never ends from hanging the test; the isLoading() check
        // below then reports it.
        for (int i = 0; i < maxSteps && assets.step(); ++i) {
        }
        EXPECT_FALSE(assets.isLoading());
        return ratios;
    }

    nestora::test::TempDir dir;
};

TEST_F(AssetManagerTest, LoadsAFolderByKindAndName) {
    AssetManager assets(1.0);
    assets.enqueue(dir.path());
    loadAll(assets);

    EXPECT_EQ(assets.getTextureAtlasNames(), (std::vector<std::string>{"GUI_1_HD", "INGAME_1_SD"}));
    auto gui = assets.getTextureAtlas("GUI_1_HD");
    ASSERT_TRUE(gui);
    // The _HD suffix gives scale 2 although the manager was made with 1.0, so the 24 x 32 pixel
    // button measures 12 x 16 points.
    EXPECT_DOUBLE_EQ(gui->scale(), 2.0);
    auto button = assets.getTexture("BUTTON");
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->width(), 12);  // 24 pixels of an HD atlas
    EXPECT_DOUBLE_EQ(button->height(), 16);
    // The atlas owns its picture; it is no loose texture any more.
    EXPECT_EQ(assets.getTextureNames("GUI_1"), std::vector<std::string>{});
    EXPECT_TRUE(assets.getTexture("BIRD_0000"));

    auto font = vexel::FontRegistry::get("blockheavy");
    ASSERT_TRUE(font);
    // Registry and manager must hand out the same font object, not two copies.
    EXPECT_EQ(font, assets.getBitmapFont("blockheavy"));
    EXPECT_NE(font->glyph(U'A'), nullptr);
    // The font has taken over its page picture, so the picture is not offered as a loose texture
    // as well.
    EXPECT_EQ(assets.getTexture("blockheavy"), nullptr);

    auto styles = assets.getObject("FONTS_MOB");
    ASSERT_TRUE(styles);
    EXPECT_TRUE((*styles)["data"].contains("menu"));
    auto ru = assets.getXml("ru");
    ASSERT_TRUE(ru);
    EXPECT_STREQ(ru->document_element().child("t").text().get(), "Да");
    auto click = assets.getSound("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->format, "mp3");
    EXPECT_EQ(click->bytes.size(), 11u);
    auto bin = assets.getByteArray("level");
    ASSERT_TRUE(bin);
    EXPECT_EQ(*bin, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(AssetManagerTest, BrokenFilesAreSkippedAndTheLoadStillCompletes) {
    AssetManager assets;
    assets.enqueue(dir.path());
    auto ratios = loadAll(assets);
    ASSERT_FALSE(ratios.empty());
    // Files that fail still count towards progress; otherwise the ratio would stop short of 1.
    EXPECT_DOUBLE_EQ(ratios.back(), 1.0);
    EXPECT_EQ(assets.getTexture("broken"), nullptr);
    EXPECT_EQ(assets.getObject("broken"), nullptr);
    EXPECT_EQ(assets.getXml("bad"), nullptr);
    EXPECT_EQ(assets.getTextureAtlas("orphan"), nullptr);
    // An atlas description whose picture is missing is dropped altogether and does not turn up as
    // plain XML.
    EXPECT_EQ(assets.getXml("orphan"), nullptr);
    EXPECT_EQ(assets.getObject("secret"), nullptr);  // hidden folders are not content
    EXPECT_EQ(assets.getObjectNames(), std::vector<std::string>{"FONTS_MOB"});
}

TEST_F(AssetManagerTest, PrefixQueryIsSortedAcrossAtlasesAndLooseTextures) {
    AssetManager assets;
    assets.enqueue(dir.path() / "textures");
    loadAll(assets);
    EXPECT_EQ(assets.getTextureNames("BIRD_"),
              (std::vector<std::string>{"BIRD_0000", "BIRD_0001", "BIRD_0002", "BIRD_0003"}));
    auto frames = assets.getTextures("BIRD_");
    ASSERT_EQ(frames.size(), 4u);
    // The textures come in the order of the sorted names, each being the same object its own atlas
    // or the loose lookup returns.
    EXPECT_EQ(frames[0], assets.getTexture("BIRD_0000"));
    EXPECT_EQ(frames[1], assets.getTextureAtlas("GUI_1_HD")->getTexture("BIRD_0001"));
    EXPECT_EQ(frames[2], assets.getTextureAtlas("GUI_1_HD")->getTexture("BIRD_0002"));
    EXPECT_EQ(frames[3], assets.getTextureAtlas("INGAME_1_SD")->getTexture("BIRD_0003"));
    EXPECT_TRUE(assets.getTextures("NOTHING").empty());
}

TEST_F(AssetManagerTest, LoadsABoundedShareEachStepAndReportsRisingProgress) {
    AssetManager assets;
    assets.setFilesPerStep(1);
    assets.enqueue(dir.path() / "data");
    assets.enqueue(dir.path() / "localization");
    assets.enqueue(dir.path() / "music");
    // Two data files, two localization files and one sound; the broken ones are counted, since
    // nothing has been read yet.
    EXPECT_EQ(assets.numQueuedAssets(), 5u);
    std::vector<double> ratios;
    ASSERT_TRUE(assets.loadQueue([&](double r) { ratios.push_back(r); }));
    EXPECT_FALSE(assets.loadQueue(nullptr));  // one load at a time
    EXPECT_TRUE(assets.step());
    // At most one, not exactly one, because the file read first may be a broken one that leaves
    // nothing behind.
    EXPECT_LE(assets.getObjectNames().size() + assets.getXmlNames().size() + assets.getSoundNames().size(),
              1u);
    int calls = 1;
    while (assets.step()) ++calls;
    // Four steps return true and the fifth returns false while still reading its file, hence the
    // extra 1.
    EXPECT_EQ(calls + 1, 5);  // one file a step, the last step also finishes
    ASSERT_EQ(ratios.size(), 5u);
    for (size_t i = 1; i < ratios.size(); ++i) EXPECT_GT(ratios[i], ratios[i - 1]);
    EXPECT_GT(ratios.front(), 0.0);
    EXPECT_LT(ratios[3], 1.0);
    EXPECT_DOUBLE_EQ(ratios.back(), 1.0);
    // Stepping after the end is allowed: it returns false and does not call the progress callback
    // again.
    EXPECT_FALSE(assets.step());
    EXPECT_EQ(ratios.size(), 5u);  // 1.0 comes once
}

TEST_F(AssetManagerTest, EmptyQueueCompletesOnTheNextStep) {
    AssetManager assets;
    int calls = 0;
    double last = -1;
    ASSERT_TRUE(assets.loadQueue([&](double r) { ++calls, last = r; }));
    // Starting the load must not call back from inside loadQueue(), even with nothing to do; the
    // first step() does it and returns false at once.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(assets.step());
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(last, 1.0);
}

TEST_F(AssetManagerTest, SameNameReplacesAndPurgeForgetsEverything) {
    writeAll(dir / "a/dup.json", R"({"v": 1})");
    writeAll(dir / "b/dup.json", R"({"v": 2})");
    AssetManager assets;
    assets.enqueue(dir / "a");
    // Queue order decides between equal names: b comes after a, so its value 2 replaces 1.
    assets.enqueue(dir / "b");
    assets.enqueue(dir / "font");
    loadAll(assets);
    ASSERT_TRUE(assets.getObject("dup"));
    EXPECT_EQ((*assets.getObject("dup"))["v"], 2);
    ASSERT_TRUE(vexel::FontRegistry::has("blockheavy"));

    // The same manager can load again once the earlier load has ended, here with a name that
    // differs from the file's.
    assets.enqueueWithName(dir / "a/dup.json", "renamed");
    loadAll(assets);
    EXPECT_TRUE(assets.getObject("renamed"));
    assets.removeObject("renamed");
    EXPECT_EQ(assets.getObject("renamed"), nullptr);

    assets.purge();
    EXPECT_EQ(assets.getObject("dup"), nullptr);
    EXPECT_EQ(assets.getBitmapFont("blockheavy"), nullptr);
    // Purging also takes the manager's font out of the global registry, where it would otherwise
    // still be found.
    EXPECT_FALSE(vexel::FontRegistry::has("blockheavy"));
}

TEST_F(AssetManagerTest, FontPictureMayBeAnAtlasRegion) {
    const fs::path root = dir / "packed";
    writePicture(root / "FONTS_1_SD.png", 64, 32);
    writeAll(root / "FONTS_1_SD.xml", R"(<TextureAtlas imagePath="FONTS_1_SD.png">
        <SubTexture name="digits" x="32" y="0" width="32" height="16"/></TextureAtlas>)");
    // The font file sorts before the atlas, so it is read first and must wait for it.
    writeAll(root / "A_digits.fnt", R"(<font><info face="D" size="10"/><common lineHeight="12" base="9"/>
        <pages><page id="0" file="digits.png"/></pages>
        <chars><char id="49" x="8" y="0" width="8" height="10" xadvance="9"/></chars></font>)");
    AssetManager assets;
    assets.enqueue(root);
    loadAll(assets);
    // The font is looked up under its page picture's name, "digits", though its file is called
    // A_digits and its face D.
    auto font = vexel::FontRegistry::get("digits");
    ASSERT_TRUE(font);
    const auto* one = font->glyph(U'1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->texture->source(), assets.getTextureAtlas("FONTS_1_SD")->texture()->source());
    // The region starts at x = 32 in the atlas and the glyph at x = 8 within the region, which
    // gives 40. At the SD scale of 1 the numbers stay in pixels.
    EXPECT_EQ(one->texture->region(), (vexel::Rect{40, 0, 8, 10}));
    EXPECT_TRUE(assets.getTexture("digits"));  // the region stays in its atlas
}

TEST(AssetManagerScale, SuffixDecidesTheScaleElseTheManager) {
    AssetManager assets(2.0);
    EXPECT_DOUBLE_EQ(assets.scaleForName("GUI_2_HD"), 2.0);
    EXPECT_DOUBLE_EQ(assets.scaleForName("GUI_2_SD"), 1.0);
    EXPECT_DOUBLE_EQ(assets.scaleForName("GUI_2_MD"), 0.5);
    // The name has no scale suffix, and the "_S" inside it must not be taken for one, so the
    // manager's own 2.0 applies.
    EXPECT_DOUBLE_EQ(assets.scaleForName("BIRD_SMALL_OWL"), 2.0);
}

}  // namespace
