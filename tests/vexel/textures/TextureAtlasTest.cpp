/*
 * Builds texture atlases from small XML strings and checks which regions are kept, how they are
 * sized and how they are looked up by name or prefix. A region is held in source pixels while a
 * texture's width and height are in points, so the tests with a scale of 2 tell the two apart.
 * Sub-textures share the source of the atlas texture. The last test leaves atlases aside and
 * follows a file-backed source through the loss and reloading of its pixels.
 */
#include "vexel/textures/TextureAtlas.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using vexel::PixelBuffer;
using vexel::Rect;
using vexel::Texture;
using vexel::TextureAtlas;

// The pixel contents do not matter here, since the atlas tests look only at sizes, regions and
// names. The scale is the number of pixels per point.
std::shared_ptr<Texture> blank(int w, int h, double scale = 1.0) {
    return Texture::fromPixels(PixelBuffer(w, h), "atlas", scale);
}

// The entries are out of order on purpose for the sorting checks. OUTSIDE runs from x = 60 to 70
// in a picture 64 wide, and NOSIZE has no width or height, so both must be dropped without
// spoiling the rest.
const char* kAtlas = R"(<TextureAtlas imagePath="GUI_1_SD.png">
  <SubTexture name="BIRD_0002" x="10" y="0" width="10" height="20"/>
  <SubTexture name="BIRD_0001" x="0" y="0" width="10" height="20" frameX="-2" frameY="-3" frameWidth="14" frameHeight="26"/>
  <SubTexture name="BIRDHOUSE" x="20" y="0" width="30" height="10" rotated="true"/>
  <SubTexture name="OUTSIDE" x="60" y="0" width="10" height="10"/>
  <SubTexture name="NOSIZE" x="0" y="0"/>
  <SubTexture name="BIRD_0010" x="0" y="20" width="5" height="5"/>
</TextureAtlas>)";

TEST(TextureAtlas, ReadsRegionsAndSkipsBadOnes) {
    auto atlas = TextureAtlas::fromXml(blank(64, 32), kAtlas);
    ASSERT_TRUE(atlas);
    // Names are ordered by character code, in which 'H' comes before '_', so BIRDHOUSE precedes
    // the numbered birds.
    EXPECT_EQ(atlas->getNames(),
              (std::vector<std::string>{"BIRDHOUSE", "BIRD_0001", "BIRD_0002", "BIRD_0010"}));
    EXPECT_EQ(atlas->getTexture("OUTSIDE"), nullptr);
    EXPECT_EQ(atlas->getTexture("NOSIZE"), nullptr);
    EXPECT_EQ(atlas->getTexture("missing"), nullptr);

    auto first = atlas->getTexture("BIRD_0001");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->region(), (Rect{0, 0, 10, 20}));
    EXPECT_DOUBLE_EQ(first->width(), 14);  // the trimmed picture's full size
    EXPECT_DOUBLE_EQ(first->height(), 26);
    // Both point to the same source object, so a region does not hold pixels of its own.
    EXPECT_EQ(first->source(), atlas->texture()->source());

    auto house = atlas->getTexture("BIRDHOUSE");
    ASSERT_TRUE(house);
    EXPECT_TRUE(house->rotated());
    EXPECT_DOUBLE_EQ(house->width(), 10);  // stored turned: 30 wide in the image, 10 wide shown
    EXPECT_DOUBLE_EQ(house->height(), 30);
}

TEST(TextureAtlas, PrefixQueriesAreSortedByName) {
    auto atlas = TextureAtlas::fromXml(blank(64, 32), kAtlas);
    ASSERT_TRUE(atlas);
    auto frames = atlas->getTextures("BIRD_");
    ASSERT_EQ(frames.size(), 3u);
    // This compares pointers: a prefix query and a lookup by name must hand out the same texture
    // object.
    EXPECT_EQ(frames[0], atlas->getTexture("BIRD_0001"));
    EXPECT_EQ(frames[1], atlas->getTexture("BIRD_0002"));
    EXPECT_EQ(frames[2], atlas->getTexture("BIRD_0010"));
    // Without the underscore the prefix also matches BIRDHOUSE, so there are four names instead of
    // three.
    EXPECT_EQ(atlas->getNames("BIRD").size(), 4u);
    EXPECT_TRUE(atlas->getTextures("ZEBRA").empty());
}

TEST(TextureAtlas, HighDefinitionAtlasMeasuresInPoints) {
    // An HD picture of 128x64 pixels with the same layout drawn at twice the size.
    const char* xml = R"(<TextureAtlas imagePath="GUI_1_HD.png">
      <SubTexture name="A" x="20" y="0" width="20" height="40"/>
      <SubTexture name="EDGE" x="100" y="40" width="28" height="24"/>
    </TextureAtlas>)";
    auto atlas = TextureAtlas::fromXml(blank(128, 64, 2.0), xml);
    ASSERT_TRUE(atlas);
    EXPECT_DOUBLE_EQ(atlas->scale(), 2.0);
    auto a = atlas->getTexture("A");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->width(), 10);
    EXPECT_DOUBLE_EQ(a->height(), 20);
    EXPECT_EQ(a->region(), (Rect{20, 0, 20, 40}));  // still pixels inside the source
    // getRegion answers in points, so x = 20 and 20 x 40 pixels become x = 10 and 10 x 20 at scale
    // 2.
    EXPECT_EQ(atlas->getRegion("A"), (Rect{10, 0, 10, 20}));
    // EDGE ends exactly on the border, at 100 + 28 = 128 and 40 + 24 = 64. It is kept only if the
    // bounds are compared in pixels; against the 64 x 32 points it would be thrown out.
    EXPECT_TRUE(atlas->getTexture("EDGE"));
}

TEST(TextureAtlas, RefusesDocumentsThatAreNoAtlas) {
    std::string error;
    EXPECT_EQ(TextureAtlas::fromXml(blank(8, 8), "<TextureAtlas><SubTexture", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Well-formed XML is not enough; the root element has to be an atlas.
    EXPECT_EQ(TextureAtlas::fromXml(blank(8, 8), "<font/>"), nullptr);
    EXPECT_EQ(TextureAtlas::fromXml(nullptr, kAtlas), nullptr);
    EXPECT_EQ(TextureAtlas::imagePathOf(kAtlas), "GUI_1_SD.png");
    EXPECT_FALSE(TextureAtlas::imagePathOf("<font/>").has_value());
}

TEST(TextureSource, RestoreDecodesTheFileAgain) {
    nestora::test::TempDir dir;
    PixelBuffer pixels(2, 2);
    // The values run from 1 to 15 * 15 + 1 = 226, so none wraps, all differ, and none equals the
    // zero of an empty buffer.
    for (size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = static_cast<uint8_t>(i * 15 + 1);
    ASSERT_TRUE(vexel::ImageDecoder::savePng(pixels, dir / "pic.png"));

    auto texture = Texture::fromFile(dir / "pic.png", "pic");
    ASSERT_TRUE(texture);
    auto& source = *texture->source();
    source.setPixels(PixelBuffer(2, 2));  // what a lost context leaves behind
    // Read after setPixels, so that the increase checked below can come only from the reload.
    uint64_t before = source.version();
    ASSERT_TRUE(source.reload());
    EXPECT_EQ(source.pixels().rgba, pixels.rgba);
    EXPECT_GT(source.version(), before);

    // A restore that cannot rebuild the pixels keeps the old ones.
    std::filesystem::remove(dir / "pic.png");
    // With the file gone the reload must report failure and leave the current pixels in place.
    EXPECT_FALSE(source.reload());
    EXPECT_EQ(source.pixels().rgba, pixels.rgba);
    EXPECT_EQ(Texture::fromFile(dir / "pic.png", "pic"), nullptr);
}

}  // namespace
