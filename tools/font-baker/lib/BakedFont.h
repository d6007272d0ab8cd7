#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/picture-compiler/lib/Image.h"

namespace nestora::fonts {

/// One glyph of a bitmap font: its place on the page and how it sits on the line.
struct BakedGlyph {
    uint32_t id = 0;      // Unicode code point
    art::PixelRect rect;  // on the page (empty for blank glyphs such as the space)
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

/// A kerning pair: the pen moves by `amount` pixels between `first` and `second`.
struct Kerning {
    uint32_t first = 0, second = 0;
    int amount = 0;
};

/// A bitmap font of one page, as written to (and read from) AngelCode BMFont XML.
struct BakedFont {
    std::string name;  // face name in the document
    int size = 0;      // pixel size of the em
    int lineHeight = 0, base = 0;
    int pageWidth = 0, pageHeight = 0;
    std::string pageFile;
    art::Image page;
    std::vector<BakedGlyph> glyphs;  // sorted by id
    std::vector<Kerning> kernings;   // sorted by (first, second)

    const BakedGlyph* glyph(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;

    /// The document text (root "font": info, common, pages, chars, kernings).
    std::string toXml() const;
    /// Reads a document (the page picture is not loaded); nothing when it is no BMFont XML.
    static std::optional<BakedFont> fromXml(const std::string& text);
};

}  // namespace nestora::fonts
