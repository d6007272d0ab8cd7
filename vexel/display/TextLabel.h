#pragma once
// A label drawn with a bitmap font of the FontRegistry.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vexel/display/DisplayNode.h"
#include "vexel/text/TextLayout.h"

namespace vexel {

/// A text set in a box with a bitmap font found by name in the FontRegistry. The layout is
/// kept until the text, the font, the format or the box changes, so a label that stays the
/// same costs no layout per frame.
///
/// The box starts at (0, 0). A side of 0 is unbounded and takes the laid-out text's size
/// (width 0: lines break only at "\n"; height 0: the text starts at the top). localBounds()
/// is that box and hits land anywhere inside it. A font that is not registered draws nothing
/// (logged once per font name); registering it later shows the text.
class TextLabel : public DisplayNode {
public:
    TextLabel(double boxWidth, double boxHeight, std::string text = {}, std::string fontName = {},
              double fontSize = 0, uint32_t color = 0xFFFFFF);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);

    /// Size in points; 0 or less is the font's own size.
    double fontSize() const { return format_.size; }
    void setFontSize(double size);

    /// Tint multiplied into the glyph pictures, 0xRRGGBB (0xFFFFFF: the font's own colours).
    uint32_t color() const { return color_; }
    void setColor(uint32_t color);

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    /// The box's own size (unlike setWidth, which scales).
    void setBoxSize(double width, double height);

    HAlign hAlign() const { return format_.hAlign; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return format_.vAlign; }
    void setVAlign(VAlign align);
    /// Shrinks the size until the text fits the box.
    bool autoScale() const { return format_.autoScale; }
    void setAutoScale(bool on);
    bool wordWrap() const { return format_.wordWrap; }
    void setWordWrap(bool on);
    bool kerning() const { return format_.kerning; }
    void setKerning(bool on);
    /// Extra space between lines, in points.
    double leading() const { return format_.leading; }
    void setLeading(double leading);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& format);

    /// A batchable label draws its glyphs into its parent's stream. Otherwise it is drawn as
    /// a batch of its own that the painter may cache until the label changes
    /// (Painter::beginFlattened / endFlattened).
    bool batchable() const { return batchable_; }
    void setBatchable(bool on);

    /// The rectangle the drawn glyphs cover in the label's space (empty when none is drawn).
    Rect textBounds() const;
    /// The size the text is drawn at after auto-scaling (0 without a font).
    double drawnSize() const;
    /// The current layout (glyphs in label space; empty without a font), valid until the next
    /// change of the label.
    const TextLayoutResult& layout() const;
    /// How many times this label has laid its text out (shows that the cache holds).
    uint64_t layoutPasses() const { return layoutPasses_; }

    Rect localBounds() const override;
    /// Drops the layout and its hold on the font with the listeners.
    void dispose() override;

protected:
    void paint(Painter& painter, const Matrix& toStage, double alpha) override;

private:
    void invalidate();
    void paintGlyphs(Painter& painter, const Matrix& toStage, double alpha) const;

    std::string text_;
    std::string fontName_;
    TextFormat format_;
    uint32_t color_;
    double boxWidth_;
    double boxHeight_;
    bool batchable_ = true;

    mutable std::optional<TextLayoutResult> layout_;
    // The font the cached layout was made with; another font under the name lays out again.
    mutable std::shared_ptr<BitmapFont> layoutFont_;
    mutable uint64_t layoutPasses_ = 0;
    mutable bool fontSwapped_ = false;
    mutable std::string missingLogged_;
};

}  // namespace vexel
