#pragma once
// Text drawn on the CPU from vector font files, for labels the bitmap fonts cannot show
// (Japanese), with an optional drop shadow and glow under it.

#include <cstdint>
#include <optional>
#include <string>

#include "vexel/text/TextLayout.h"
#include "vexel/textures/Texture.h"

namespace vexel {

/// A blurred copy of the text drawn under it, moved by (dx, dy) pixels.
struct TextShadow {
    double dx = 2;
    double dy = 2;
    uint32_t rgb = 0x000000;
    double alpha = 1;
    double blur = 4;
    double strength = 1;
};

/// A blurred, thickened copy of the text drawn around it.
struct TextGlow {
    uint32_t rgb = 0xFFFFFF;
    double alpha = 1;
    double blur = 10;
    double strength = 2;
};

/// How a vector text is drawn.
struct VectorTextStyle {
    /// A TrueType/OpenType file (collections use their first face).
    std::string fontPath;
    int size = 20;
    uint32_t rgb = 0xFFFFFF;
    bool bold = false;
    /// Lines wrap at this width in pixels and align inside it; 0: lines break only at "\n".
    int boxWidth = 0;
    HAlign align = HAlign::Center;
    std::optional<TextShadow> shadow;
    std::optional<TextGlow> glow;
};

/// A drawn text: the pixels, and where the text's own box (without the effects' margins)
/// begins inside them.
struct VectorTextImage {
    PixelBuffer pixels;
    int textX = 0;
    int textY = 0;
    int textWidth = 0;
    int textHeight = 0;
};

/// Rasterises UTF-8 text with a vector font. Fonts are opened once per file and size and kept
/// until reset().
class VectorText {
public:
    /// Draws the text; nothing (logged, message in `error`) when the font cannot be opened or
    /// the text cannot be drawn. An empty text gives an empty image.
    static std::optional<VectorTextImage> render(const std::string& text, const VectorTextStyle& style,
                                                 std::string* error = nullptr);

    /// Width in pixels of one line of text as render() would set it (kerning included); nothing
    /// (logged) when the font cannot be opened.
    static std::optional<int> measureLine(const std::string& text, const VectorTextStyle& style,
                                          std::string* error = nullptr);
    /// The distance in pixels from one line to the next for the style's font and size.
    static std::optional<int> lineSkip(const VectorTextStyle& style, std::string* error = nullptr);

    /// The Latin and Cyrillic font of the platform (DejaVu Sans, or its bold face).
    static std::string latinFontPath(bool bold = false);
    /// The installed Japanese font; nothing (logged) when none of the known places has one.
    static std::optional<std::string> japaneseFontPath(std::string* error = nullptr);

    /// Closes every open font and the font engine.
    static void reset();
};

}  // namespace vexel
