// The font style table of the layouts ("FONTS_MOB"), as downloaded content. Every style read
// from an accepted table has a size the labels can be laid out at, and laying a label out at
// it ends after a bounded number of measures.

#include <memory>
#include <string>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "protocol/ContentLimits.h"
#include "vexel/codec/Json.h"
#include "vexel/text/BitmapFont.h"
#include "vexel/text/TextLayout.h"

namespace nestora::fuzz {

namespace {

// A font of a few wide glyphs on one page, so a long text at a large size needs to shrink.
const vexel::BitmapFont& testFont() {
    static const auto font = [] {
        std::string xml =
            "<font><info size=\"20\"/><common lineHeight=\"24\" base=\"20\"/><pages><page id=\"0\" "
            "file=\"p.png\"/></pages><chars>";
        for (const char32_t id : {U' ', U'a', U'b', U'1', U'\u0416'}) {
            xml +=
                "<char id=\"" + std::to_string(static_cast<uint32_t>(id)) +
                "\" x=\"0\" y=\"0\" width=\"12\" height=\"20\" xoffset=\"0\" yoffset=\"0\" xadvance=\"14\" "
                "page=\"0\"/>";
        }
        xml += "</chars></font>";
        auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(16, 24), "styles page");
        return vexel::BitmapFont::fromXml(xml, {page});
    }();
    return *font;
}

void checkStyle(const FontStyle& style, const std::string& where) {
    check(style.SIZE == 0 || (style.SIZE >= protocol::kMinFontSize && style.SIZE <= protocol::kMaxFontSize),
          "a style size outside the range reached a label: " + where);
    vexel::TextFormat format;
    format.size = style.SIZE;
    format.autoScale = true;
    const auto laid = vexel::layoutText(testFont(), "ab ab 1 \xD0\x96\xD0\x96 ab ab ab ab", 60, 20, format);
    check(laid.size >= 1 && laid.size <= (style.SIZE > 0 ? style.SIZE : 20),
          "a label grew or fell below 1 point");
}

}  // namespace

int fuzzFontStyles(const std::uint8_t* data, std::size_t size) {
    const auto parsed = vexel::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    FontManager::useTable(*parsed);
    if (parsed->is_object() && parsed->contains("data") && (*parsed)["data"].is_object()) {
        for (const auto& [key, list] : (*parsed)["data"].items()) {
            if (!list.is_array()) continue;
            for (const auto& entry : list) {
                if (!entry.is_object()) continue;
                for (const auto& [part, record] : entry.items())
                    checkStyle(FontManager::getStyle(key, part), key + "/" + part);
            }
        }
    }
    checkStyle(FontManager::getStyle("NO_SUCH_LAYOUT", "popup"), "the popup fall-back");
    FontManager::reset();
    return 0;
}

}  // namespace nestora::fuzz
