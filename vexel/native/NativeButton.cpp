/*
 * Turns a press and release reported by the stage into a click, and paints the button from the
 * same state. pressed_ lasts from beginPress to endPress, and drawing combines it with the hover
 * and enabled flags.
 */
#include "vexel/native/NativeButton.h"

#include <cmath>

#include "vexel/native/NativeShape.h"

namespace vexel {

namespace {
NativeTextStyle defaultLabelStyle() {
    NativeTextStyle s;
    s.size = 12;
    s.bold = true;
    s.colour = 0x202020;
    s.align = HAlign::Center;
    return s;
}
}  // namespace

NativeButton::NativeButton(const std::string& label, double width, double height)
    : label_(label, defaultLabelStyle()), width_(width), height_(height) {}

void NativeButton::setLabel(const std::string& utf8) {
    label_.setText(utf8);
}

void NativeButton::setLabelStyle(const NativeTextStyle& style) {
    label_.setStyle(style);
}

void NativeButton::setSize(double width, double height) {
    width_ = std::max(0.0, width);
    height_ = std::max(0.0, height);
}

bool NativeButton::beginPress(Point, uint32_t) {
    // A disabled button turns the press down, so the caller is told not to follow it.
    pressed_ = enabled;
    return pressed_;
}

void NativeButton::endPress(Point, bool over) {
    // Checks enabled again because the button may have been disabled while it was held.
    const bool click = pressed_ && over && enabled;
    // Cleared before onClick, so the callback already sees a released button.
    pressed_ = false;
    if (click && onClick) onClick();
}

void NativeButton::draw(Painter& painter, const Matrix& toStage, double alpha) {
    const Rect box{0, 0, width_, height_};
    // A held button whose pointer has slid off goes back to the up colour, matching that a release
    // there does not click.
    const uint32_t fill = pressed_ && hovered_ ? look_.down : (hovered_ && enabled ? look_.hover : look_.up);
    const double a = enabled ? alpha : alpha * 0.5;
    nativedraw::fillRoundRect(painter, toStage, box, look_.cornerRadius, fill, a);
    nativedraw::strokeRoundRect(painter, toStage, box, look_.cornerRadius, 1, look_.border, a);
    // The label is centred; a held button shows it one pixel lower.
    const double lx = std::round((width_ - label_.width()) / 2);
    const double ly = std::round((height_ - label_.height()) / 2) + (pressed_ && hovered_ ? 1 : 0);
    label_.draw(painter, Matrix::translation(lx, ly).then(toStage), a);
}

}  // namespace vexel
