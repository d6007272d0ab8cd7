/*
 * Looks up glyphs and kerning in a baked font and turns its numbers into BMFont XML and back. The
 * two directions must agree on element and attribute names, because a name changed on one side
 * only reads back as zero or empty text. Just the picture's file name travels through the
 * document, so the pixels have to be saved and loaded elsewhere. Reading ends with a sort, since
 * the glyph lookup is a binary search.
 */
#include "tools/font-baker/lib/BakedFont.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace nestora::fonts {

// Needs `glyphs` sorted by id. With ids 32, 65 and 66, a search for 64 lands on 65, the id differs
// and the result is null. The pointer goes stale once the vector is changed or destroyed.
const BakedGlyph* BakedFont::glyph(uint32_t id) const {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), id,
                               [](const BakedGlyph& g, uint32_t v) { return g.id < v; });
    return it != glyphs.end() && it->id == id ? &*it : nullptr;
}

// The pair is ordered: (A, V) says nothing about (V, A). A pair that is not listed moves the pen
// by 0.
int BakedFont::kerning(uint32_t first, uint32_t second) const {
    for (const auto& k : kernings)
        if (k.first == first && k.second == second) return k.amount;
    return 0;
}

std::string BakedFont::toXml() const {
    pugi::xml_document doc;
    auto root = doc.append_child("font");
    auto info = root.append_child("info");
    info.append_attribute("face") = name.c_str();
    info.append_attribute("size") = size;
    info.append_attribute("bold") = 0;
    info.append_attribute("italic") = 0;
    info.append_attribute("charset") = "";
    info.append_attribute("unicode") = 1;
    info.append_attribute("stretchH") = 100;
    info.append_attribute("smooth") = 1;
    info.append_attribute("aa") = 1;
    info.append_attribute("padding") = "0,0,0,0";
    info.append_attribute("spacing") = "2,2";
    auto common = root.append_child("common");
    common.append_attribute("lineHeight") = lineHeight;
    common.append_attribute("base") = base;
    common.append_attribute("scaleW") = pageWidth;
    common.append_attribute("scaleH") = pageHeight;
    // One page is all this format holds here, so each char below names page 0, the id of the
    // single page element.
    common.append_attribute("pages") = 1;
    common.append_attribute("packed") = 0;
    auto page0 = root.append_child("pages").append_child("page");
    page0.append_attribute("id") = 0;
    page0.append_attribute("file") = pageFile.c_str();
    auto chars = root.append_child("chars");
    chars.append_attribute("count") = static_cast<unsigned>(glyphs.size());
    for (const auto& g : glyphs) {
        auto c = chars.append_child("char");
        c.append_attribute("id") = g.id;
        c.append_attribute("x") = g.rect.x;
        c.append_attribute("y") = g.rect.y;
        c.append_attribute("width") = g.rect.width;
        c.append_attribute("height") = g.rect.height;
        c.append_attribute("xoffset") = g.xoffset;
        c.append_attribute("yoffset") = g.yoffset;
        c.append_attribute("xadvance") = g.xadvance;
        c.append_attribute("page") = 0;
        c.append_attribute("chnl") = 15;
    }
    auto kerns = root.append_child("kernings");
    kerns.append_attribute("count") = static_cast<unsigned>(kernings.size());
    for (const auto& k : kernings) {
        auto e = kerns.append_child("kerning");
        e.append_attribute("first") = k.first;
        e.append_attribute("second") = k.second;
        e.append_attribute("amount") = k.amount;
    }
    std::ostringstream out;
    // pugixml's own declaration is switched off because the line below is put in front by hand to
    // name the encoding; without the flag the text would carry two.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + out.str();
}

// Only unparsable text or a missing "font" root gives nothing. pugixml's empty handles can be
// chained, so absent elements and attributes become 0 or "", and a bare font element yields a font
// without glyphs.
std::optional<BakedFont> BakedFont::fromXml(const std::string& text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return std::nullopt;
    auto root = doc.child("font");
    if (!root) return std::nullopt;
    BakedFont f;
    f.name = root.child("info").attribute("face").value();
    f.size = root.child("info").attribute("size").as_int();
    auto common = root.child("common");
    f.lineHeight = common.attribute("lineHeight").as_int();
    f.base = common.attribute("base").as_int();
    f.pageWidth = common.attribute("scaleW").as_int();
    f.pageHeight = common.attribute("scaleH").as_int();
    f.pageFile = root.child("pages").child("page").attribute("file").value();
    // The count attribute is not consulted; the char elements themselves decide how many glyphs
    // there are.
    for (auto c : root.child("chars").children("char")) {
        BakedGlyph g;
        g.id = c.attribute("id").as_uint();
        g.rect = {c.attribute("x").as_int(), c.attribute("y").as_int(), c.attribute("width").as_int(),
                  c.attribute("height").as_int()};
        g.xoffset = c.attribute("xoffset").as_int();
        g.yoffset = c.attribute("yoffset").as_int();
        g.xadvance = c.attribute("xadvance").as_int();
        f.glyphs.push_back(g);
    }
    for (auto k : root.child("kernings").children("kerning"))
        f.kernings.push_back({k.attribute("first").as_uint(), k.attribute("second").as_uint(),
                              k.attribute("amount").as_int()});
    // The document may list its chars in any order, but glyph() finds them only when sorted by id.
    std::sort(f.glyphs.begin(), f.glyphs.end(),
              [](const BakedGlyph& a, const BakedGlyph& b) { return a.id < b.id; });
    return f;
}

}  // namespace nestora::fonts
