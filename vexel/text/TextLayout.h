#pragma once
// Placing the glyphs of a bitmap font inside a text box.

#include <memory>
#include <string>
#include <vector>

#include "vexel/geom/Geometry.h"
#include "vexel/text/BitmapFont.h"

namespace vexel {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

/// How a text is set in its box.
struct TextFormat {
    /// Size in points; 0 or less uses the font's own size.
    double size = 0;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    /// Shrink the size in steps of a point until the text fits the box (never grow, never
    /// below 1); the fitting step is found by halving, so any size is laid out in bounded time.
    bool autoScale = false;
    /// Break lines at spaces (inside a word that is longer than the line).
    bool wordWrap = true;
    bool kerning = true;
    /// Extra space between lines, in points.
    double leading = 0;
};

/// One glyph placed in label space (origin at the box's top left corner).
struct PlacedGlyph {
    std::shared_ptr<Texture> texture;
    char32_t codePoint = 0;
    /// Where the glyph's picture is drawn.
    Rect rect;
    /// Size over the font's own size.
    double scale = 1;
    int line = 0;
};

/// The result of a layout: glyphs in drawing order, the area they cover and the size used.
struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    /// The union of the glyph rectangles (empty when nothing is drawn).
    Rect bounds;
    double size = 0;
    int lineCount = 0;
    /// Width of the widest line and height of all lines, in points, before alignment.
    double textWidth = 0;
    double textHeight = 0;
};

/// Lays a UTF-8 text out in a box of width x height points (0 or less: unbounded). Lines break
/// at "\n" ("\r\n" counts once); missing glyphs show as "?" when the font has one, else are
/// left out.
TextLayoutResult layoutText(const BitmapFont& font, const std::string& text, double width, double height,
                            const TextFormat& format);

}  // namespace vexel
