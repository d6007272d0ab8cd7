/*
 * Keeps a long text wrapped into lines and draws the ones in view, each from a texture cached
 * under its line index. A new text, style or size drops the layout, and lineHeight() rebuilds it
 * when a measure or a drawing next needs it; appended text redoes the last line alone. The wheel,
 * the press handlers and draw all move one scroll position, in pixels, through setScrollY, which
 * clamps it to the current layout.
 */
#include "vexel/native/NativeScrollArea.h"

#include <algorithm>
#include <cmath>

#include "vexel/native/NativeShape.h"
#include "vexel/text/Utf8.h"

namespace vexel {

namespace {

// Carriage returns are dropped here, so "a\r\nb" is stored as three code points. Line offsets
// index this stored text, not the UTF-8 input.
std::u32string decodeClean(const std::string& utf8) {
    const auto cps = decodeUtf8(utf8);
    std::u32string out(cps.begin(), cps.end());
    std::erase(out, U'\r');
    return out;
}

}  // namespace

NativeScrollArea::NativeScrollArea(double width, double height) : width_(width), height_(height) {}

void NativeScrollArea::setText(const std::string& utf8) {
    text_ = decodeClean(utf8);
    scrollY_ = 0;
    relayout();
}

void NativeScrollArea::appendText(const std::string& utf8) {
    // Asked before the text grows, because afterwards the end lies further down. The call also
    // brings the layout up to date with the old text, which layoutTail builds on.
    const bool follow = atEnd();
    text_ += decodeClean(utf8);
    layoutTail();
    if (follow) scrollToEnd();
}

std::string NativeScrollArea::text() const {
    return nativeUtf8(text_);
}

void NativeScrollArea::setStyle(const NativeTextStyle& style) {
    // The colour is a tint of the drawn lines: only the other settings need new drawings.
    NativeTextStyle uncoloured = style;
    // With the colours made equal, the comparison answers for the other settings alone.
    uncoloured.colour = style_.colour;
    const bool redraw = !(uncoloured == style_);
    style_ = style;
    if (redraw) relayout();
}

void NativeScrollArea::setSize(double width, double height) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
    relayout();
}

void NativeScrollArea::relayout() {
    // The textures must go together with the lines: they are keyed by line index, and after a new
    // layout the same index can stand for other text.
    layoutValid_ = false;
    lines_.clear();
    drawn_.clear();
}

Rect NativeScrollArea::textViewport() const {
    return {0, 0, std::max(0.0, width_ - kBarWidth), height_};
}

// Builds the layout when it is out of date; lineCount() and lines() call it for that effect. The
// minimum of 1 keeps the height positive under a negative leading, since draw divides by it. The
// wrap width leaves room for the bar even while it is hidden, so its appearance does not rewrap
// the text: 200 wide gives 200 - 10 - 8 = 182.
double NativeScrollArea::lineHeight() {
    if (!layoutValid_) {
        auto& engine = NativeTextEngine::instance();
        lineHeight_ = std::max(1.0, engine.lineHeight(style_) + style_.leading);
        lines_ =
            layoutNativeText(text_, style_, true, std::max(1.0, textViewport().width - 2 * kPadding), engine);
        layoutValid_ = true;
    }
    return lineHeight_;
}

void NativeScrollArea::layoutTail() {
    if (!layoutValid_) return;  // laid out in full when next needed
    // Appending changes nothing before the start of the last line.
    const size_t start = lines_.empty() ? 0 : lines_.back().begin;
    // The last line may grow or wrap differently, so its entry and its texture are dropped and it
    // is laid out again with the new text.
    if (!lines_.empty()) {
        drawn_.erase(lines_.size() - 1);
        lines_.pop_back();
    }
    auto tail =
        layoutNativeText(std::u32string_view(text_).substr(start), style_, true,
                         std::max(1.0, textViewport().width - 2 * kPadding), NativeTextEngine::instance());
    // The tail's offsets count from start, so they are shifted back to the whole text: with start
    // 3, a line from 0 to 4 becomes 3 to 7.
    for (auto& line : tail) {
        line.begin += start;
        line.end += start;
        lines_.push_back(line);
    }
}

size_t NativeScrollArea::lineCount() {
    lineHeight();
    return lines_.size();
}

const std::vector<NativeTextLine>& NativeScrollArea::lines() {
    lineHeight();
    return lines_;
}

double NativeScrollArea::contentHeight() {
    const double lh = lineHeight();
    return static_cast<double>(lines_.size()) * lh;
}

double NativeScrollArea::maxScrollY() {
    return std::max(0.0, contentHeight() - viewHeight());
}

void NativeScrollArea::setScrollY(double y) {
    scrollY_ = std::clamp(y, 0.0, maxScrollY());
}

bool NativeScrollArea::atEnd() {
    // Half a pixel of slack absorbs rounding. A text that fits has a maximum of 0 and counts as at
    // its end, so the view starts to follow once appended text overflows it.
    return scrollY_ >= maxScrollY() - 0.5;
}

bool NativeScrollArea::scrollBarShown() {
    return contentHeight() > viewHeight();
}

Rect NativeScrollArea::scrollBarTrack() const {
    return {std::max(0.0, width_ - kBarWidth), 0, kBarWidth, height_};
}

Rect NativeScrollArea::scrollBarThumb() {
    const Rect track = scrollBarTrack();
    const double content = contentHeight(), max = maxScrollY();
    // Without anything to scroll the thumb fills the track, and the divisions below are not
    // reached with zero.
    if (content <= 0 || max <= 0) return track;
    // A height of 100 gives a view of 92; with 368 of content the thumb is 100 * 92 / 368 = 25
    // high, and at scroll 138 of 276 it sits at 75 / 2 = 37.5. The inner min keeps the clamp's
    // limits in order on a track shorter than kMinThumb.
    const double thumbH =
        std::clamp(track.height * viewHeight() / content, std::min(kMinThumb, track.height), track.height);
    return {track.x, track.y + (track.height - thumbH) * scrollY_ / max, track.width, thumbH};
}

bool NativeScrollArea::wheelTurned(double notches) {
    // False lets the stage offer the turn to an outer element. While the bar shows, the turn
    // counts as used even at either end of the text.
    if (!scrollBarShown() || notches == 0) return false;
    setScrollY(scrollY_ - notches * kWheelLines * lineHeight());
    return true;
}

bool NativeScrollArea::beginPress(Point local, uint32_t) {
    // Moves are measured from the press and not from the previous move, so dragging past an end
    // and back returns to the same place.
    pressY_ = local.y;
    pressScroll_ = scrollY_;
    drag_ = Drag::Text;
    if (scrollBarShown() && scrollBarTrack().contains(local.x, local.y)) {
        const Rect thumb = scrollBarThumb();
        if (thumb.contains(local.x, local.y)) {
            drag_ = Drag::Thumb;
        } else {
            // A press on the track beside the thumb moves one view towards the press.
            setScrollY(scrollY_ + (local.y < thumb.y ? -viewHeight() : viewHeight()));
            // Later moves of this press then scroll nothing.
            drag_ = Drag::None;
        }
    }
    return true;
}

void NativeScrollArea::pressMoved(Point local) {
    const double dy = local.y - pressY_;
    if (drag_ == Drag::Text) {
        setScrollY(pressScroll_ - dy);
    } else if (drag_ == Drag::Thumb) {
        // The thumb's free way stands for the whole scroll range: with 75 of room and a maximum of
        // 276, a drag of 25 scrolls by 92.
        const double room = scrollBarTrack().height - scrollBarThumb().height;
        if (room > 0) setScrollY(pressScroll_ + dy * maxScrollY() / room);
    }
}

void NativeScrollArea::endPress(Point, bool) {
    drag_ = Drag::None;
}

void NativeScrollArea::draw(Painter& painter, const Matrix& toStage, double alpha) {
    const double lh = lineHeight();
    setScrollY(scrollY_);  // the size or the text may have changed since it was set
    const Rect box = localBounds();
    if (background_) nativedraw::fillRect(painter, toStage, box, *background_, alpha);

    const Rect view = textViewport();
    // Every push needs its pop below, so nothing between them may return early. The bar and the
    // border are drawn after the pop, as they lie outside this region.
    painter.pushClip(toStage.applyToRect(view));
    size_t first = 0, last = 0;
    if (lh > 0 && !lines_.empty()) {
        first = static_cast<size_t>(std::max(0.0, std::floor((scrollY_ - kPadding) / lh)));
        last = std::min(lines_.size(),
                        static_cast<size_t>(std::max(0.0, std::ceil((scrollY_ + height_ - kPadding) / lh))));
    }
    // Lines that left the view are let go; the rest stay drawn.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        it = (it->first < first || it->first >= last) ? drawn_.erase(it) : std::next(it);
    }
    for (size_t i = first; i < last; ++i) {
        const auto& line = lines_[i];
        if (line.begin == line.end) continue;
        auto found = drawn_.find(i);
        if (found == drawn_.end()) {
            const auto run = std::u32string_view(text_).substr(line.begin, line.end - line.begin);
            // A null result is cached too, so such a line is not rendered again on each frame.
            found = drawn_.emplace(i, NativeTextEngine::instance().renderLine(nativeUtf8(run), style_)).first;
        }
        const auto& texture = found->second;
        if (!texture) continue;
        const double inner = view.width - 2 * kPadding;
        double x = kPadding;
        if (style_.align == HAlign::Center) x += std::max(0.0, (inner - line.width) / 2);
        if (style_.align == HAlign::Right) x += std::max(0.0, inner - line.width);
        const double y = kPadding + static_cast<double>(i) * lh - scrollY_;
        painter.drawRect(Matrix::translation(x, y).then(toStage), {0, 0, texture->width(), texture->height()},
                         texture.get(), style_.colour, alpha);
    }
    painter.popClip();

    if (scrollBarShown()) {
        nativedraw::fillRect(painter, toStage, scrollBarTrack(), 0xE0E0E0, alpha);
        const Rect thumb = scrollBarThumb();
        // Drawn one pixel smaller on each side than the rectangle that presses are tested against.
        nativedraw::fillRoundRect(painter, toStage,
                                  {thumb.x + 1, thumb.y + 1, thumb.width - 2, thumb.height - 2}, 3, 0x8A8A8A,
                                  alpha);
    }
    if (border_) nativedraw::strokeRect(painter, toStage, box, 1, *border_, alpha);
}

}  // namespace vexel
