#pragma once
// Fonts drawn from pictures of their glyphs (AngelCode BMFont XML over one or more textures).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexel/textures/Texture.h"

namespace pugi {
class xml_document;
}

namespace vexel {

/// One glyph of a bitmap font. Measures are in points of the font's own size.
struct BitmapGlyph {
    char32_t id = 0;
    double xOffset = 0;
    double yOffset = 0;
    double xAdvance = 0;
    double width = 0;
    double height = 0;
    /// The glyph's picture; nullptr for glyphs that draw nothing (a space).
    std::shared_ptr<Texture> texture;
};

/// A bitmap font: glyphs by code point, kerning pairs, line height and baseline. The document
/// measures in pixels of its page pictures; they become points through the page texture's
/// scale. A page texture may itself be a region of an atlas.
class BitmapFont {
public:
    /// Reads BMFont XML (root "font") over its page textures, indexed by page id. Nothing
    /// (logged) when the document is malformed or no font; a glyph whose page is absent or whose
    /// rectangle leaves its page is logged and skipped.
    static std::shared_ptr<BitmapFont> fromXml(const std::string& xml,
                                               std::vector<std::shared_ptr<Texture>> pages,
                                               std::string* error = nullptr);
    static std::shared_ptr<BitmapFont> fromDocument(const pugi::xml_document& doc,
                                                    std::vector<std::shared_ptr<Texture>> pages,
                                                    std::string* error = nullptr);
    /// The picture file names of the pages ("file" of pages/page), in page id order.
    static std::vector<std::string> pageFilesOf(const pugi::xml_document& doc);

    BitmapFont(std::string face, double size, double lineHeight, double baseline);

    const std::string& face() const { return face_; }
    /// The size the glyphs were drawn at, in points.
    double size() const { return size_; }
    double lineHeight() const { return lineHeight_; }
    double baseline() const { return baseline_; }

    void addGlyph(BitmapGlyph glyph);
    void addKerning(char32_t first, char32_t second, double amount);
    /// The glyph of a code point, nullptr when the font has none.
    const BitmapGlyph* glyph(char32_t codePoint) const;
    /// The glyph drawn for a code point: its own, else "?" when the font has one, else nullptr
    /// (the character is left out).
    const BitmapGlyph* glyphOrFallback(char32_t codePoint) const;
    /// Extra advance between two glyphs, in points (0 when the pair has none).
    double kerning(char32_t first, char32_t second) const;
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

private:
    std::string face_;
    double size_;
    double lineHeight_;
    double baseline_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, double> kernings_;
    std::vector<std::shared_ptr<Texture>> pages_;
};

/// The bitmap fonts known to text display, by name.
class FontRegistry {
public:
    /// Registers a font; an existing font of that name is replaced (logged).
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static std::shared_ptr<BitmapFont> get(const std::string& name);
    static bool has(const std::string& name);
    static void remove(const std::string& name);
    static std::vector<std::string> names();
    /// Forgets every font (tests start clean).
    static void reset();
};

}  // namespace vexel
