// The XML that describes pictures: texture atlases and bitmap fonts, over fixed page textures.

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/textures/TextureAtlas.h"

namespace nestora::fuzz {

namespace {

// A texture never shows pixels beyond its source (its region is in source pixels).
bool insideSource(const vexel::Texture& texture) {
    const auto& region = texture.region();
    const auto& source = *texture.source();
    // The right and bottom edges may pass the source size by 1e-6, which absorbs floating-point
    // rounding; the left and top edges get no such allowance.
    return region.x >= 0 && region.y >= 0 && region.width >= 0 && region.height >= 0 &&
           region.right() <= source.width() + 1e-6 && region.bottom() <= source.height() + 1e-6;
}

// A refused document ends the check quietly, since refusing is a valid outcome. For an accepted
// atlas, each name it lists must resolve both as a region and as a texture, so a listed name that
// cannot be looked up is a failure too.
void checkAtlas(const std::string& xml) {
    auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(64, 48), "atlas page");
    const auto atlas = vexel::TextureAtlas::fromXml(page, xml);
    (void)vexel::TextureAtlas::imagePathOf(xml);
    if (!atlas) return;
    for (const auto& name : atlas->getNames()) {
        const auto region = atlas->getRegion(name);
        // The limits 64 and 48 repeat the size of the page created above and must change together
        // with it.
        check(region && region->x >= 0 && region->y >= 0 && region->right() <= 64 && region->bottom() <= 48,
              "an atlas region leaves its texture: " + name);
        const auto texture = atlas->getTexture(name);
        check(texture && insideSource(*texture), "an atlas texture leaves its source: " + name);
    }
}

void checkFont(const std::string& xml) {
    std::vector<std::shared_ptr<vexel::Texture>> pages{
        vexel::Texture::fromPixels(vexel::PixelBuffer(64, 64), "font page 0"),
        vexel::Texture::fromPixels(vexel::PixelBuffer(32, 16), "font page 1", 2.0)};
    const auto font = vexel::BitmapFont::fromXml(xml, pages);
    if (!font) return;
    // The glyph ids are read from the same XML a second time, so that each declared character can
    // be looked up in the finished font.
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return;
    for (const auto& node : doc.child("font").child("chars").children("char")) {
        const auto* glyph = font->glyph(static_cast<char32_t>(node.attribute("id").as_uint()));
        // A declared character the font does not hold, or holds without a picture, is no failure;
        // only pictures that exist are measured against their page.
        if (!glyph || !glyph->texture) continue;
        check(insideSource(*glyph->texture), "a glyph's picture leaves its page");
    }
    (void)font->glyphOrFallback(U'\uFFFD');
}

}  // namespace

int fuzzAtlasXml(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    checkAtlas(xml);
    checkFont(xml);
    return 0;
}

}  // namespace nestora::fuzz
