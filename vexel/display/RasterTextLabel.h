#pragma once
// A label drawn on the CPU with a vector font, for scripts the bitmap fonts lack (Japanese).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "vexel/display/DisplayNode.h"
#include "vexel/text/VectorText.h"

namespace vexel {

/// A text rasterised through VectorText into a texture of its own and shown as one image
/// placed by the alignment inside the box. The texture is drawn again only after the text,
/// the style or the box changed; frames in between reuse it.
///
/// The box starts at (0, 0), in whole pixels. Lines wrap at the box width (0: only at "\n");
/// a box height of 0 puts the text at the top. localBounds() is the box, a side of 0 taken
/// from the drawn text. The shadow and glow may reach outside the box. The vertical alignment
/// and the box height only move the drawing. A font file that cannot be opened draws nothing
/// (logged once until something changes).
class RasterTextLabel : public DisplayNode {
public:
    RasterTextLabel(int boxWidth, int boxHeight, std::string text = {}, std::string fontPath = {},
                    int fontSize = 20, uint32_t color = 0xFFFFFF);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    int boxWidth() const { return boxWidth_; }
    int boxHeight() const { return boxHeight_; }
    void setBoxSize(int width, int height);

    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign align);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign align);

    const std::string& fontPath() const { return style_.fontPath; }
    void setFontPath(std::string path);
    int fontSize() const { return style_.size; }
    void setFontSize(int size);
    /// The text's colour, 0xRRGGBB.
    uint32_t color() const { return style_.rgb; }
    void setColor(uint32_t color);
    bool bold() const { return style_.bold; }
    void setBold(bool on);
    const std::optional<TextShadow>& shadow() const { return style_.shadow; }
    void setShadow(std::optional<TextShadow> shadow);
    const std::optional<TextGlow>& glow() const { return style_.glow; }
    void setGlow(std::optional<TextGlow> glow);

    /// The texture of the current drawing (drawn now if out of date); null for an empty text
    /// or a font that cannot be opened.
    std::shared_ptr<Texture> texture() const;
    /// Where the texture is drawn in the label's space (its effects' margins included).
    Rect imageRect() const;
    /// The text's own rectangle in the label's space, effects left out: as wide as the box (or
    /// the widest line when wider), as high as the lines (empty without a drawing).
    Rect textBounds() const;
    /// How many times this label has rasterised its text (shows that the cache holds).
    uint64_t renderPasses() const { return renderPasses_; }

    Rect localBounds() const override;
    /// Drops the texture with the listeners.
    void dispose() override;

protected:
    void paint(Painter& painter, const Matrix& toStage, double alpha) override;

private:
    // The drawing of the current text and style, and where the text lies inside it.
    struct Drawing {
        std::shared_ptr<Texture> texture;
        int textX = 0, textY = 0, textWidth = 0, textHeight = 0;
    };

    void invalidate();
    const Drawing& drawing() const;
    // Where the text's own rectangle starts in the label, from the alignment.
    Point textOrigin(const Drawing& d) const;
    Drawing rasterise() const;

    std::string text_;
    int boxWidth_;
    int boxHeight_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    VectorTextStyle style_;

    mutable std::optional<Drawing> drawing_;
    mutable uint64_t renderPasses_ = 0;
};

}  // namespace vexel
