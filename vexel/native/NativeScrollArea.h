#pragma once
// A read-only text area that scrolls: by the wheel, by dragging the text or the bar's thumb.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/native/NativeElement.h"
#include "vexel/native/NativeTextLayout.h"

namespace vexel {

/// Long, growing text (a log) in a box with a vertical scroll bar. Lines wrap at the box's
/// width; only the lines in view are drawn, and each stays drawn while it remains in view.
/// Text added while the view is at its end keeps the view at the end.
class NativeScrollArea : public NativeElement {
public:
    explicit NativeScrollArea(double width = 200, double height = 100);

    void setText(const std::string& utf8);
    void appendText(const std::string& utf8);
    std::string text() const;
    void setStyle(const NativeTextStyle& style);
    const NativeTextStyle& style() const { return style_; }
    void setSize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }
    void setBackground(std::optional<uint32_t> rgb) { background_ = rgb; }
    void setBorder(std::optional<uint32_t> rgb) { border_ = rgb; }

    /// Pixels of text scrolled above the view, from 0 to maxScrollY().
    double scrollY() const { return scrollY_; }
    /// Scrolls to y, clamped to what there is.
    void setScrollY(double y);
    double maxScrollY();
    void scrollToEnd() { setScrollY(maxScrollY()); }
    bool atEnd();
    double contentHeight();
    size_t lineCount();
    /// The lines as laid out now.
    const std::vector<NativeTextLine>& lines();
    /// The bar shows when the text is taller than the view.
    bool scrollBarShown();
    Rect scrollBarTrack() const;
    Rect scrollBarThumb();
    /// The region the text is drawn in (and clipped to), in the area's coordinates.
    Rect textViewport() const;

    static constexpr double kBarWidth = 10;
    static constexpr double kPadding = 4;
    static constexpr double kWheelLines = 3;
    static constexpr double kMinThumb = 16;

    Rect localBounds() const override { return {0, 0, width_, height_}; }
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;
    bool beginPress(Point local, uint32_t modifiers) override;
    void pressMoved(Point local) override;
    void endPress(Point local, bool over) override;
    bool wheelTurned(double notches) override;

private:
    enum class Drag : uint8_t { None, Text, Thumb };
    void relayout();
    void layoutTail();
    double lineHeight();
    double viewHeight() const { return std::max(0.0, height_ - 2 * kPadding); }

    std::u32string text_;
    NativeTextStyle style_;
    double width_, height_;
    std::optional<uint32_t> background_ = 0xFFFFFF, border_ = 0x7A7A7A;
    double scrollY_ = 0;

    std::vector<NativeTextLine> lines_;
    bool layoutValid_ = false;
    double lineHeight_ = 0;
    std::map<size_t, std::shared_ptr<Texture>> drawn_;

    Drag drag_ = Drag::None;
    double pressY_ = 0, pressScroll_ = 0;
};

}  // namespace vexel
