/*
 * Renders text into a texture on first need and draws it aligned in a box. Setters that affect the
 * pixels drop the cached drawing, while those that only move the text keep it. Measuring and
 * painting both go through drawing(), so either can trigger the rendering. Disposal ends this for
 * good: the label then reports no texture.
 */
#include "vexel/display/RasterTextLabel.h"

#include <algorithm>

namespace vexel {

namespace {

// Where a span of `inner` pixels starts inside `outer` (0: the span is the box).
int alignedStart(int outer, int inner, bool centre, bool end) {
    // Text larger than the box gives a negative start and sticks out: 60 centred in 40 starts at
    // 20 - 30 = -10.
    if (outer <= 0) return 0;
    if (centre) return outer / 2 - inner / 2;  // whole halves, so a line sits on whole pixels
    if (end) return outer - inner;
    return 0;
}

}  // namespace

RasterTextLabel::RasterTextLabel(int boxWidth, int boxHeight, std::string text, std::string fontPath,
                                 int fontSize, uint32_t color)
    : text_(std::move(text)), boxWidth_(std::max(0, boxWidth)), boxHeight_(std::max(0, boxHeight)) {
    style_.fontPath = std::move(fontPath);
    style_.size = fontSize;
    style_.rgb = color;
}

// Only drops the drawing; several changes in a row cost one rendering at the next use.
void RasterTextLabel::invalidate() {
    drawing_.reset();
    changed();
}

void RasterTextLabel::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    invalidate();
}

void RasterTextLabel::setBoxSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (boxWidth_ == width && boxHeight_ == height) return;
    if (boxWidth_ != width) drawing_.reset();  // lines wrap at the width; the height only moves them
    boxWidth_ = width;
    boxHeight_ = height;
    changed();
}

void RasterTextLabel::setHAlign(HAlign align) {
    if (hAlign_ == align) return;
    hAlign_ = align;
    // The alignment is also passed to the text renderer, so the pixels must be made again.
    // Vertical alignment is applied only in textOrigin and keeps them.
    invalidate();
}

void RasterTextLabel::setVAlign(VAlign align) {
    if (vAlign_ == align) return;
    vAlign_ = align;
    changed();
}

void RasterTextLabel::setFontPath(std::string path) {
    if (style_.fontPath == path) return;
    style_.fontPath = std::move(path);
    invalidate();
}

void RasterTextLabel::setFontSize(int size) {
    if (style_.size == size) return;
    style_.size = size;
    invalidate();
}

void RasterTextLabel::setColor(uint32_t color) {
    if (style_.rgb == color) return;
    style_.rgb = color;
    invalidate();
}

void RasterTextLabel::setBold(bool on) {
    if (style_.bold == on) return;
    style_.bold = on;
    invalidate();
}

// No comparison with the old value here, so each call forces a new rendering, even with equal
// settings.
void RasterTextLabel::setShadow(std::optional<TextShadow> shadow) {
    style_.shadow = shadow;
    invalidate();
}

void RasterTextLabel::setGlow(std::optional<TextGlow> glow) {
    style_.glow = glow;
    invalidate();
}

RasterTextLabel::Drawing RasterTextLabel::rasterise() const {
    Drawing d;
    if (text_.empty()) return d;
    VectorTextStyle style = style_;
    // Box width and alignment go into a copy, so style_ holds only what its own setters wrote.
    style.boxWidth = boxWidth_;
    style.align = hAlign_;
    ++renderPasses_;
    std::optional<VectorTextImage> image = VectorText::render(text_, style);  // logs its own failures
    if (!image || image->pixels.empty()) return d;
    d.textX = image->textX;
    d.textY = image->textY;
    d.textWidth = image->textWidth;
    d.textHeight = image->textHeight;
    d.texture = Texture::fromPixels(std::move(image->pixels), "raster text");
    return d;
}

const RasterTextLabel::Drawing& RasterTextLabel::drawing() const {
    static const Drawing none;
    if (isDisposed()) return none;  // a disposed label draws nothing and holds no texture
    // An empty result is stored as well, so empty text or a failed rendering is not tried again on
    // every frame, only after an invalidation or a width change.
    if (!drawing_) drawing_ = rasterise();
    return *drawing_;
}

Point RasterTextLabel::textOrigin(const Drawing& d) const {
    return {static_cast<double>(
                alignedStart(boxWidth_, d.textWidth, hAlign_ == HAlign::Center, hAlign_ == HAlign::Right)),
            static_cast<double>(alignedStart(boxHeight_, d.textHeight, vAlign_ == VAlign::Center,
                                             vAlign_ == VAlign::Bottom))};
}

std::shared_ptr<Texture> RasterTextLabel::texture() const {
    return drawing().texture;
}

Rect RasterTextLabel::imageRect() const {
    const Drawing& d = drawing();
    if (!d.texture) return {};
    Point at = textOrigin(d);
    // The texture may begin before the text, for example where a glow spreads. Shifting by textX
    // and textY puts the text itself at the aligned place: an origin of 25 with textX 4 draws the
    // image from 21.
    return {at.x - d.textX, at.y - d.textY, d.texture->width(), d.texture->height()};
}

Rect RasterTextLabel::textBounds() const {
    const Drawing& d = drawing();
    if (!d.texture) return {};
    Point at = textOrigin(d);
    return {at.x, at.y, static_cast<double>(d.textWidth), static_cast<double>(d.textHeight)};
}

Rect RasterTextLabel::localBounds() const {
    double w = boxWidth_;
    double h = boxHeight_;
    // A box side of 0 means as large as the text. With both sides set the bounds need no
    // rendering.
    if (w <= 0 || h <= 0) {
        const Rect text = textBounds();
        if (w <= 0) w = text.right();
        if (h <= 0) h = text.bottom();
    }
    return {0, 0, w, h};
}

void RasterTextLabel::dispose() {
    // The texture is released here, and the base call then sets the disposed flag that stops
    // drawing() from making another.
    drawing_.reset();
    DisplayNode::dispose();
}

void RasterTextLabel::paint(Painter& painter, const Matrix& toStage, double alpha) {
    const Drawing& d = drawing();
    if (!d.texture) return;
    // White tint leaves the pixels unchanged, since the text colour was already applied when they
    // were rendered.
    painter.drawImage(toStage, imageRect(), d.texture.get(), 0xFFFFFF, alpha, blendMode(), true);
}

}  // namespace vexel
