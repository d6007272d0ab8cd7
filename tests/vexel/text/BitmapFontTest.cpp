/*
 * Checks how a font document and its page textures become glyphs, and how fonts are kept by name.
 * fromXml() takes the text and a list of pages, gives each drawable glyph a region of its page,
 * and returns null if the document cannot serve as a font. Metrics, glyph lookup, fallback and
 * kerning are then read from the result. The registry is shared by the process, so its test resets
 * it before and after use.
 */
#include "vexel/text/BitmapFont.h"

#include <gtest/gtest.h>

#include "tests/vexel/text/FontFixture.h"
#include "vexel/textures/TextureAtlas.h"

namespace {

using vexel::BitmapFont;
using vexel::PixelBuffer;
using vexel::Rect;
using vexel::Texture;

TEST(BitmapFont, ReadsMetricsGlyphsAndKerning) {
    auto font = nestora::test::gridFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), "Grid");
    EXPECT_DOUBLE_EQ(font->size(), 10);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 12);
    EXPECT_DOUBLE_EQ(font->baseline(), 9);
    const auto* w = font->glyph(U'W');
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->texture);
    // W is the third glyph of the fixture's grid, so it starts at 2 x 10 = 20.
    EXPECT_EQ(w->texture->region(), (Rect{20, 0, 8, 10}));
    EXPECT_DOUBLE_EQ(w->xAdvance, 10);
    EXPECT_DOUBLE_EQ(w->yOffset, 2);
    const auto* space = font->glyph(U' ');
    ASSERT_NE(space, nullptr);
    // A space has no picture but still has a glyph, because its advance is needed to place what
    // follows.
    EXPECT_FALSE(space->texture);
    ASSERT_NE(font->glyph(0x414), nullptr);
    // Kerning depends on the order of the pair: A before W is pulled in by 3, W before A is not.
    EXPECT_DOUBLE_EQ(font->kerning(U'A', U'W'), -3);
    EXPECT_DOUBLE_EQ(font->kerning(U'W', U'A'), 0);
    EXPECT_EQ(font->glyph(U'x'), nullptr);
    EXPECT_EQ(font->glyphOrFallback(U'x'), font->glyph(U'?'));
    // Without a question mark in the font there is no fallback either, so callers must be ready
    // for null.
    EXPECT_EQ(nestora::test::gridFont(false)->glyphOrFallback(U'x'), nullptr);
}

TEST(BitmapFont, PageInsideAnHdAtlasMeasuresInPoints) {
    // The font's picture is the region at (32, 16) of an HD atlas; the document's pixel
    // measures halve into points and the glyph regions land inside the atlas picture.
    auto atlasTexture = Texture::fromPixels(PixelBuffer(256, 64), "GUI_1_HD", 2.0);
    vexel::TextureAtlas atlas(atlasTexture);
    // Regions are added in points, and the scale of 2 turns this one into the pixels (32, 16, 64,
    // 16).
    ASSERT_TRUE(atlas.addRegion("grid", Rect{16, 8, 32, 8}));
    const std::string xml = R"(<font><info face="G" size="20"/><common lineHeight="24" base="18"/>
      <pages><page id="0" file="grid.png"/></pages><chars>
      <char id="65" x="20" y="0" width="16" height="16" xoffset="2" yoffset="4" xadvance="20" page="0"/>
      <char id="66" x="60" y="0" width="16" height="16" page="0"/>
      <char id="67" x="0" y="0" width="8" height="8" page="3"/>
      </chars></font>)";
    // The single texture in this list is page 0, so the char that asks for page 3 has nowhere to
    // be cut from.
    auto font = BitmapFont::fromXml(xml, {atlas.getTexture("grid")});
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->size(), 10);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 12);
    const auto* a = font->glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->xAdvance, 10);
    EXPECT_DOUBLE_EQ(a->width, 8);
    EXPECT_EQ(a->texture->region(), (Rect{32 + 20, 16, 16, 16}));  // source pixels
    EXPECT_EQ(a->texture->source(), atlasTexture->source());
    // The right edge would be 60 + 16 = 76. The atlas is 256 wide, so the pixels exist, but they
    // lie outside the font's own region. A bad char loses only its own glyph; the font still
    // loads.
    EXPECT_EQ(font->glyph(U'B'), nullptr);  // leaves its 64-pixel page
    EXPECT_EQ(font->glyph(U'C'), nullptr);  // its page does not exist
}

TEST(BitmapFont, RefusesDocumentsThatAreNoFont) {
    auto page = Texture::fromPixels(PixelBuffer(8, 8), "p");
    std::string error;
    EXPECT_EQ(BitmapFont::fromXml("<font><info", {page}, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(BitmapFont::fromXml("<TextureAtlas/>", {page}), nullptr);
    EXPECT_EQ(BitmapFont::fromXml(nestora::test::gridFontXml(), {}), nullptr);
    EXPECT_EQ(BitmapFont::fromXml("<font><info size=\"10\"/></font>", {page}), nullptr);  // no line height
}

TEST(FontRegistry, RegistersReplacesAndResets) {
    vexel::FontRegistry::reset();
    auto first = nestora::test::gridFont();
    auto second = nestora::test::gridFont();
    vexel::FontRegistry::registerFont("blockheavy", first);
    EXPECT_TRUE(vexel::FontRegistry::has("blockheavy"));
    EXPECT_EQ(vexel::FontRegistry::get("blockheavy"), first);
    // Registering under a name already in use replaces the font.
    vexel::FontRegistry::registerFont("blockheavy", second);
    EXPECT_EQ(vexel::FontRegistry::get("blockheavy"), second);
    EXPECT_EQ(vexel::FontRegistry::get("other"), nullptr);
    vexel::FontRegistry::reset();
    EXPECT_FALSE(vexel::FontRegistry::has("blockheavy"));
    EXPECT_TRUE(vexel::FontRegistry::names().empty());
}

}  // namespace
