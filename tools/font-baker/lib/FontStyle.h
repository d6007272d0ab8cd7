#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora::fonts {

/// How one bitmap font looks: the face, the size in design pixels, and its paint.
struct FontStyle {
    std::string name;  // registered name, also the page file name
    std::string face;  // font file (absolute, or relative to the font folder)
    double size = 24;  // pixel size at scale 1
    uint32_t fillTop = 0xFFFFFFFF, fillBottom = 0xFFFFFFFF;  // RGBA, vertical gradient
    double outlineWidth = 0;                                 // pixels at scale 1
    uint32_t outlineColor = 0x000000FF;
    double shadowX = 0, shadowY = 0;
    uint32_t shadowColor = 0;      // alpha 0: no shadow
    std::string charset = "text";  // "text": letters and all; "score": digits and score signs

    /// Reads one entry of a font recipe; false with a message on bad input.
    static bool fromJson(const nlohmann::json& j, FontStyle& out, std::string& error);
};

/// Parses "#RRGGBB" or "#RRGGBBAA" into RGBA.
bool parseColor(const std::string& text, uint32_t& rgba);

/// The characters every font carries: printable ASCII, Latin-1 letters and signs, the basic
/// Cyrillic block (U+0400..U+045F) and common typographic punctuation.
std::vector<uint32_t> standardCharset();
/// The characters of flying scores and counters: digits, signs, the space and "x".
std::vector<uint32_t> scoreCharset();
/// The set of a style's `charset` name.
std::vector<uint32_t> charsetOf(const FontStyle& style);

}  // namespace nestora::fonts
