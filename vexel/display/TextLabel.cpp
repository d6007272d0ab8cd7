/*
 * Lays out text in a bitmap font on demand and paints the resulting glyphs. Most setters drop the
 * cached layout and report a change; whoever next measures or paints goes through layout(), which
 * rebuilds it. That cache is also checked against the font now registered under the name, so a
 * replaced font is picked up without a setter. paint then sends the glyphs straight to the painter
 * or through its flattened batch.
 */
#include "vexel/display/TextLabel.h"

#include "vexel/runtime/LogSink.h"

namespace vexel {

TextLabel::TextLabel(double boxWidth, double boxHeight, std::string text, std::string fontName,
                     double fontSize, uint32_t color)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      color_(color),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight) {
    format_.size = fontSize;
}

void TextLabel::invalidate() {
    layout_.reset();
    changed();
}

void TextLabel::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    invalidate();
}

void TextLabel::setFontName(std::string name) {
    if (fontName_ == name) return;
    fontName_ = std::move(name);
    invalidate();
}

void TextLabel::setFontSize(double size) {
    if (format_.size == size) return;
    format_.size = size;
    invalidate();
}

void TextLabel::setColor(uint32_t color) {
    if (color_ == color) return;
    color_ = color;
    changed();  // a tint leaves the layout as it is
}

void TextLabel::setBoxSize(double width, double height) {
    if (boxWidth_ == width && boxHeight_ == height) return;
    boxWidth_ = width;
    boxHeight_ = height;
    invalidate();
}

void TextLabel::setHAlign(HAlign align) {
    if (format_.hAlign == align) return;
    format_.hAlign = align;
    invalidate();
}

void TextLabel::setVAlign(VAlign align) {
    if (format_.vAlign == align) return;
    format_.vAlign = align;
    invalidate();
}

void TextLabel::setAutoScale(bool on) {
    if (format_.autoScale == on) return;
    format_.autoScale = on;
    invalidate();
}

void TextLabel::setWordWrap(bool on) {
    if (format_.wordWrap == on) return;
    format_.wordWrap = on;
    invalidate();
}

void TextLabel::setKerning(bool on) {
    if (format_.kerning == on) return;
    format_.kerning = on;
    invalidate();
}

void TextLabel::setLeading(double leading) {
    if (format_.leading == leading) return;
    format_.leading = leading;
    invalidate();
}

// Assigns without comparing, so even an equal format costs a new layout.
void TextLabel::setFormat(const TextFormat& format) {
    format_ = format;
    invalidate();
}

void TextLabel::setBatchable(bool on) {
    if (batchable_ == on) return;
    batchable_ = on;
    changed();
}

const TextLayoutResult& TextLabel::layout() const {
    std::shared_ptr<BitmapFont> font = FontRegistry::get(fontName_);
    // Two null fonts compare equal, so the empty layout kept for a missing font also counts as a
    // hit until a font appears under the name.
    if (layout_ && font == layoutFont_) return *layout_;
    if (layout_) fontSwapped_ = true;  // the drawing changed without a setter: paint reports it
    layoutFont_ = font;
    if (!font) {
        // Only the last missing name is remembered: new text under the same name stays quiet,
        // while a different missing name logs again.
        if (missingLogged_ != fontName_) {
            logLine("[TextLabel] no bitmap font named \"" + fontName_ + "\"");
            missingLogged_ = fontName_;
        }
        layout_.emplace();
        return *layout_;
    }
    ++layoutPasses_;
    layout_ = layoutText(*font, text_, boxWidth_, boxHeight_, format_);
    return *layout_;
}

Rect TextLabel::textBounds() const {
    return layout().bounds;
}

double TextLabel::drawnSize() const {
    return layout().size;
}

Rect TextLabel::localBounds() const {
    double w = boxWidth_;
    double h = boxHeight_;
    // A box of 200 by 0 whose text is 40 high gives 200 by 40. With both sides positive no layout
    // is made.
    if (w <= 0 || h <= 0) {
        const TextLayoutResult& l = layout();
        if (w <= 0) w = l.textWidth;
        if (h <= 0) h = l.textHeight;
    }
    return {0, 0, w, h};
}

void TextLabel::dispose() {
    layout_.reset();
    layoutFont_.reset();
    DisplayNode::dispose();
}

void TextLabel::paintGlyphs(Painter& painter, const Matrix& toStage, double alpha) const {
    for (const PlacedGlyph& g : layout().glyphs)
        painter.drawImage(toStage, g.rect, g.texture.get(), color_, alpha, blendMode(), true);
}

void TextLabel::paint(Painter& painter, const Matrix& toStage, double alpha) {
    // Leaves before layout() is called, which would otherwise build the layout again and take a
    // new hold on the font that dispose released.
    if (isDisposed()) return;
    // Must come before the flag is tested, since layout() is what raises fontSwapped_.
    const bool empty = layout().glyphs.empty();
    if (fontSwapped_) {
        fontSwapped_ = false;
        changed();
    }
    if (empty) return;
    // When beginFlattened returns true there is nothing left to draw here; on false the glyphs are
    // painted and endFlattened closes the batch.
    if (batchable_) {
        paintGlyphs(painter, toStage, alpha);
    } else if (!painter.beginFlattened(*this, contentVersion(), toStage, alpha)) {
        paintGlyphs(painter, toStage, alpha);
        painter.endFlattened(*this);
    }
}

}  // namespace vexel
