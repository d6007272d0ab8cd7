/*
 * Builds fonts from BMFont XML and keeps them by name. fromXml() parses the text and hands the
 * document to fromDocument(), which checks the header values, converts pixels to points and fills
 * the glyph and kerning tables through addGlyph() and addKerning(). Errors in the header or the
 * first page give up the font, while a bad glyph or kerning pair costs only itself. FontRegistry
 * is a separate static table that shares ownership of the fonts put into it.
 */
#include "vexel/text/BitmapFont.h"
#include "vexel/runtime/TestReset.h"

#include <pugixml.hpp>

#include <cmath>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

// Callers pass nullptr for a skipped glyph: it is logged, but does not set the error of a font
// that still loads.
void report(std::string* error, const std::string& message) {
    logLine("[BitmapFont] " + message);
    if (error) *error = message;
}

// A missing attribute and an infinite or NaN value both give the fallback, so the arithmetic on
// glyph measures starts from finite numbers.
double attr(const pugi::xml_node& node, const char* name, double fallback = 0) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    double v = a.as_double(fallback);
    return std::isfinite(v) ? v : fallback;
}

std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

}  // namespace

BitmapFont::BitmapFont(std::string face, double size, double lineHeight, double baseline)
    : face_(std::move(face)), size_(size), lineHeight_(lineHeight), baseline_(baseline) {}

std::shared_ptr<BitmapFont> BitmapFont::fromXml(const std::string& xml,
                                                std::vector<std::shared_ptr<Texture>> pages,
                                                std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        report(error, std::string("malformed font XML: ") + parsed.description());
        return nullptr;
    }
    return fromDocument(doc, std::move(pages), error);
}

std::vector<std::string> BitmapFont::pageFilesOf(const pugi::xml_document& doc) {
    std::map<int, std::string> byId;
    int next = 0;
    for (pugi::xml_node page : doc.child("font").child("pages").children("page")) {
        // A page without an id takes the one after the page before it. Sorting by id comes from
        // the map, and a repeated id keeps the last file.
        int id = page.attribute("id") ? page.attribute("id").as_int() : next;
        byId[id] = page.attribute("file").value();
        next = id + 1;
    }
    std::vector<std::string> out;
    for (auto& [id, file] : byId) {
        if (id < 0 || id > 255) continue;
        // The position in the result is the page id, so gaps stay as empty names: ids 0 and 2 give
        // three entries with the middle one empty. The limit of 255 keeps a wild id from growing
        // the list.
        if (out.size() <= static_cast<size_t>(id)) out.resize(static_cast<size_t>(id) + 1);
        out[static_cast<size_t>(id)] = file;
    }
    return out;
}

std::shared_ptr<BitmapFont> BitmapFont::fromDocument(const pugi::xml_document& doc,
                                                     std::vector<std::shared_ptr<Texture>> pages,
                                                     std::string* error) {
    pugi::xml_node root = doc.child("font");
    if (!root) {
        report(error, "not a font document (no font root)");
        return nullptr;
    }
    if (pages.empty() || !pages[0]) {
        report(error, "font without a page texture");
        return nullptr;
    }
    // The first page sets the scale for the whole font, so that page must exist even if no glyph
    // uses it.
    const double scale = pages[0]->scale();
    pugi::xml_node info = root.child("info"), common = root.child("common");
    // The size may be written as a negative number, and only its magnitude counts: -32 on a page
    // of scale 2 gives 16 points. A size of zero is replaced by the line height below.
    double size = std::abs(attr(info, "size")) / scale;
    double lineHeight = attr(common, "lineHeight") / scale;
    if (size <= 0) size = lineHeight;
    if (size <= 0 || lineHeight <= 0) {
        report(error, "font without a size or line height");
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>(info.attribute("face").value(), size, lineHeight,
                                             attr(common, "base") / scale);
    font->pages_ = std::move(pages);

    for (pugi::xml_node ch : root.child("chars").children("char")) {
        // An absent id reads as -1 and is skipped with the others outside the Unicode range, which
        // ends at 0x10FFFF.
        double id = attr(ch, "id", -1);
        int pageId = static_cast<int>(attr(ch, "page"));
        if (id < 0 || id > 0x10FFFF) {
            report(nullptr, "glyph with a bad id skipped");
            continue;
        }
        BitmapGlyph g;
        g.id = static_cast<char32_t>(id);
        g.xOffset = attr(ch, "xoffset") / scale;
        g.yOffset = attr(ch, "yoffset") / scale;
        g.xAdvance = attr(ch, "xadvance") / scale;
        g.width = attr(ch, "width") / scale;
        g.height = attr(ch, "height") / scale;
        // Only glyphs with an area need a picture. Others, such as a space, skip the page checks
        // and keep their advance.
        if (g.width > 0 && g.height > 0) {
            if (pageId < 0 || static_cast<size_t>(pageId) >= font->pages_.size() ||
                !font->pages_[static_cast<size_t>(pageId)]) {
                report(nullptr, "glyph " + std::to_string(g.id) + " on a missing page skipped");
                continue;
            }
            const auto& page = font->pages_[static_cast<size_t>(pageId)];
            Rect r{attr(ch, "x") / scale, attr(ch, "y") / scale, g.width, g.height};
            // Dividing pixels by the scale can leave a tiny rounding error, which must not reject
            // a glyph that touches the edge of its page.
            constexpr double kSlack = 1e-6;
            if (r.x < -kSlack || r.y < -kSlack || r.right() > page->regionWidth() + kSlack ||
                r.bottom() > page->regionHeight() + kSlack) {
                report(nullptr, "glyph " + std::to_string(g.id) + " lies outside its page, skipped");
                continue;
            }
            // The rectangle is relative to the page, which may itself be part of a larger texture.
            g.texture = Texture::fromRegion(page, r);
        } else {
            g.width = g.height = 0;
        }
        font->addGlyph(std::move(g));
    }
    for (pugi::xml_node k : root.child("kernings").children("kerning")) {
        // Ids are checked before the cast to char32_t. A pair need not have glyphs in the font; it
        // is then simply stored.
        double first = attr(k, "first", -1), second = attr(k, "second", -1);
        if (first < 0 || second < 0 || first > 0x10FFFF || second > 0x10FFFF) continue;
        font->addKerning(static_cast<char32_t>(first), static_cast<char32_t>(second),
                         attr(k, "amount") / scale);
    }
    return font;
}

void BitmapFont::addGlyph(BitmapGlyph glyph) {
    // A second glyph with the same code point replaces the first.
    glyphs_[glyph.id] = std::move(glyph);
}

void BitmapFont::addKerning(char32_t first, char32_t second, double amount) {
    kernings_[{first, second}] = amount;
}

const BitmapGlyph* BitmapFont::glyph(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    // The pointer leads into the table. Adding other glyphs does not move it, but adding one with
    // the same code point overwrites what it shows.
    return it == glyphs_.end() ? nullptr : &it->second;
}

const BitmapGlyph* BitmapFont::glyphOrFallback(char32_t codePoint) const {
    if (const BitmapGlyph* g = glyph(codePoint)) return g;
    // The result then carries the id of "?", so callers that kern by glyph id use the pairs of
    // "?".
    return glyph(U'?');
}

// The order of the pair matters: kerning for A then V says nothing about V then A.
double BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0 : it->second;
}

void FontRegistry::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    auto& fonts = registry();
    if (fonts.count(name)) logLine("[FontRegistry] font replaced: " + name);
    // Whoever still holds the replaced font can go on using it, as the registry gives up only its
    // own share.
    fonts[name] = std::move(font);
}

std::shared_ptr<BitmapFont> FontRegistry::get(const std::string& name) {
    auto& fonts = registry();
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

bool FontRegistry::has(const std::string& name) {
    return registry().count(name) != 0;
}

void FontRegistry::remove(const std::string& name) {
    registry().erase(name);
}

std::vector<std::string> FontRegistry::names() {
    std::vector<std::string> out;
    // The names come out sorted, since the registry is an ordered map.
    for (auto& [name, font] : registry()) out.push_back(name);
    return out;
}

void FontRegistry::reset() {
    registry().clear();
}

namespace {
// Constructed during static initialization. registry() builds its map on first use, so reset()
// does not depend on the order in which static objects are set up.
const TestReset resetsFontRegistry{ResetStage::Platform, &FontRegistry::reset};
}  // namespace

}  // namespace vexel
