/*
 * Bakes fonts from a real typeface and checks the glyph page, its metrics and its XML form, then
 * checks the recipe that lists fonts and validates style tables. The fixture bakes one font for
 * its whole suite and its tests only read it; tests that need another scale or face bake their
 * own. The DejaVu bold face must be installed at the path in outlined, or the baking tests cannot
 * work.
 */
#include "tools/font-baker/lib/FontBaker.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "tools/font-baker/lib/FontRecipe.h"
#include "tools/picture-compiler/lib/PngFile.h"

namespace {

using namespace nestora::fonts;
using nestora::art::PngFile;

FontStyle outlined() {
    FontStyle s;
    s.name = "test_heavy";
    s.face = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    s.size = 24;
    // Colours are red, green, blue, alpha from the high byte down. The fill runs from white to
    // yellow, the outline is opaque blue and the shadow is black at alpha 0x80, which lets the
    // pixel test tell the three apart.
    s.fillTop = 0xFFFFFFFF;
    s.fillBottom = 0xFFCC00FF;
    s.outlineWidth = 2;
    s.outlineColor = 0x0000FFFF;
    s.shadowX = 0;
    s.shadowY = 2;
    s.shadowColor = 0x00000080;
    return s;
}

class FontBakerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // value() throws when bake returns nothing, and font_ then stays null. The suite owns the
        // copy until TearDownTestSuite deletes it.
        font_ = new BakedFont(FontBaker::bake(outlined(), 1.0, standardCharset(), error).value());
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static BakedFont* font_;
};
BakedFont* FontBakerTest::font_ = nullptr;

TEST_F(FontBakerTest, DocumentParsesAndEveryGlyphLiesOnThePage) {
    std::string xml = font_->toXml();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    auto root = doc.child("font");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.child("pages").child("page").attribute("file").value(), "test_heavy.png");
    EXPECT_EQ(root.child("common").attribute("scaleW").as_int(), font_->page.width());
    EXPECT_EQ(root.child("chars").attribute("count").as_uint(), font_->glyphs.size());

    // The XML is read back with the project's own reader, so the loop below checks the written
    // numbers and not those in memory.
    auto parsed = BakedFont::fromXml(xml);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->glyphs.size(), font_->glyphs.size());
    for (const auto& g : parsed->glyphs) {
        EXPECT_GE(g.rect.x, 0);
        EXPECT_GE(g.rect.y, 0);
        // The right and bottom edges are exclusive, so a glyph may end exactly at the page size.
        EXPECT_LE(g.rect.x + g.rect.width, parsed->pageWidth) << g.id;
        EXPECT_LE(g.rect.y + g.rect.height, parsed->pageHeight) << g.id;
        EXPECT_GT(g.xadvance, 0) << g.id;
    }
    // Ё is asked for by itself because U+0401 lies outside the run from U+0410 to U+044F that
    // holds the other Russian letters.
    for (uint32_t cp : {uint32_t('A'), uint32_t('z'), uint32_t('7'), uint32_t('?'), 0x0416u /* Ж */,
                        0x044Fu /* я */, 0x0401u /* Ё */})
        EXPECT_TRUE(parsed->glyph(cp)) << "missing U+" << std::hex << cp;
}

TEST_F(FontBakerTest, KerningComesFromTheFace) {
    EXPECT_LT(font_->kerning('A', 'V'), 0);
    EXPECT_LT(font_->kerning('T', 'o'), 0);
    auto parsed = BakedFont::fromXml(font_->toXml());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kerning('A', 'V'), font_->kerning('A', 'V'));
    // A pair without kerning gives 0.
    EXPECT_EQ(font_->kerning('o', 'o'), 0);
}

TEST_F(FontBakerTest, GlyphsShowFillOutlineAndShadow) {
    const BakedGlyph* g = font_->glyph('H');
    ASSERT_TRUE(g);
    bool outline = false, fill = false, shadow = false;
    for (int y = g->rect.y; y < g->rect.y + g->rect.height; ++y)
        for (int x = g->rect.x; x < g->rect.x + g->rect.width; ++x) {
            const uint8_t* p = font_->page.pixel(x, y);
            // The fill's red is high at both ends of its gradient, so demanding low red keeps it
            // from counting as outline.
            if (p[3] == 255 && p[2] > 200 && p[0] < 60) outline = true;
            // Green falls from 255 to 204 down the gradient, so the limit of 150 accepts both
            // ends; blue is left out because it falls to 0.
            if (p[3] == 255 && p[0] > 200 && p[1] > 150) fill = true;
            // The shadow's alpha of 0x80 is 128, inside the range from 41 to 199 that shuts out
            // opaque and nearly clear pixels.
            if (p[3] > 40 && p[3] < 200 && p[0] < 40 && p[1] < 40 && p[2] < 60) shadow = true;
        }
    EXPECT_TRUE(outline) << "blue outline";
    EXPECT_TRUE(fill) << "light fill";
    EXPECT_TRUE(shadow) << "half-clear dark shadow below";
    // The glyph's top sits below the line top and its base line within the line.
    EXPECT_GE(g->yoffset, 0);
    // The 4 extra pixels equal the outline width of 2 plus the shadow offset of 2.
    EXPECT_LE(g->yoffset + g->rect.height, font_->lineHeight + 4);
}

TEST_F(FontBakerTest, ScaleMultipliesTheSize) {
    std::string error;
    auto big = FontBaker::bake(outlined(), 2.0, scoreCharset(), error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->size, 2 * font_->size);
    // Advances are compared within 2 pixels, as rounding at each size can keep the larger one from
    // being an exact double.
    EXPECT_NEAR(big->glyph('8')->xadvance, 2 * font_->glyph('8')->xadvance, 2);
    EXPECT_FALSE(big->glyph('A')) << "the score set holds digits and signs only";
}

TEST(FontBaker, SameStyleGivesTheSameBytes) {
    std::string error;
    auto a = FontBaker::bake(outlined(), 0.5, standardCharset(), error);
    auto b = FontBaker::bake(outlined(), 0.5, standardCharset(), error);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->toXml(), b->toXml());
    // Compares the encoded files, so the packing order and the PNG writer must be repeatable too,
    // not just the glyph shapes.
    EXPECT_EQ(PngFile::encode(a->page), PngFile::encode(b->page));
}

TEST(FontBaker, AMissingFaceIsReported) {
    FontStyle s = outlined();
    s.face = "/nonexistent/face.ttf";
    std::string error;
    EXPECT_FALSE(FontBaker::bake(s, 1.0, standardCharset(), error));
    EXPECT_NE(error.find("face"), std::string::npos);
}

TEST(FontRecipe, StyleTablesMustNameKnownFonts) {
    FontRecipe recipe;
    std::vector<std::string> errors;
    // Loads one baked and one vector font. The Verdana entry in the first case passes without an
    // RGB value.
    ASSERT_TRUE(FontRecipe::fromJson(nlohmann::json::parse(R"({
        "vectorFonts": ["Verdana"],
        "fonts": [{ "name": "blockheavy", "face": "DejaVuSans-Bold.ttf", "size": 30 }] })"),
                                     "/usr/share/fonts/truetype/dejavu", recipe, errors));
    struct Case {
        const char* table;
        bool ok;
    };
    std::vector<Case> cases = {
        {R"({"data":{"K":[{"TEXT_A":{"NAME":"blockheavy","SIZE":20,"RGB":"#FFFFFF"}},{"TEXT_B":{"NAME":"Verdana","SIZE":12}}]}})",
         true},
        {R"({"data":{"K":[{"TEXT_A":{"NAME":"nosuchfont","SIZE":20,"RGB":"#FFFFFF"}}]}})", false},
        {R"({"data":{"K":[{"TEXT_A":{"NAME":"blockheavy","SIZE":20,"RGB":"white"}}]}})", false},
        {R"({"data":{"K":[{"TEXT_A":{"NAME":"blockheavy"}}]}})", false},
        {R"({"data":{"K":{"TEXT_A":{"NAME":"blockheavy","SIZE":20}}}})", false},
        {R"({"K":[]})", false},
    };
    for (const auto& c : cases) {
        // Emptied so that a case does not start with the errors of the one before.
        errors.clear();
        EXPECT_EQ(recipe.checkStyleTable(nlohmann::json::parse(c.table), "t", errors), c.ok) << c.table;
    }
}

TEST(FontRecipe, RefusesBadEntries) {
    // The texts are valid JSON with one kind of fault or more: a space in a name, a size of 2, a
    // colour of five digits, a repeated name, a folder that climbs out with "..", a size given as
    // text, and the wrong JSON type for fonts and styleTables.
    for (const char* text :
         {R"({"fonts":[{"name":"a b","face":"x.ttf","size":20}]})",
          R"({"fonts":[{"name":"a","face":"x.ttf","size":2}]})",
          R"({"fonts":[{"name":"a","face":"x.ttf","size":20,"fill":"#12345"}]})",
          R"({"fonts":[{"name":"a","face":"x.ttf","size":20},{"name":"a","face":"y.ttf","size":20}]})",
          R"({"folder":"../up","fonts":[]})", R"({"fonts":[{"name":"a","face":"x.ttf","size":"big"}]})",
          R"({"fonts":{"a":{"name":"a"}}, "styleTables": 4})"}) {
        FontRecipe recipe;
        std::vector<std::string> errors;
        EXPECT_FALSE(FontRecipe::fromJson(nlohmann::json::parse(text), "/", recipe, errors)) << text;
    }
}

}  // namespace
