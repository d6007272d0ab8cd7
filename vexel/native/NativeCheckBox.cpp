/*
 * Toggles a tick on a completed click and draws the box, the tick and an optional label as one
 * control. The bounds worked out from the label serve both hit testing and vertical centring.
 */
#include "vexel/native/NativeCheckBox.h"

#include <algorithm>
#include <cmath>

#include "vexel/native/NativeShape.h"

namespace vexel {

NativeCheckBox::NativeCheckBox(const std::string& label, bool checked) : label_(label), checked_(checked) {}

Rect NativeCheckBox::localBounds() const {
    // A label 50 wide makes the control 14 + 6 + 50 = 70 wide; without text the gap is dropped
    // too.
    const double labelWidth = label_.length() > 0 ? kGap + label_.width() : 0;
    return {0, 0, kBoxSize + labelWidth, std::max(kBoxSize, label_.height())};
}

bool NativeCheckBox::beginPress(Point, uint32_t) {
    pressed_ = enabled;
    return pressed_;
}

void NativeCheckBox::endPress(Point, bool over) {
    const bool click = pressed_ && over && enabled;
    pressed_ = false;
    if (!click) return;
    // The state changes before the callback, so checked() agrees with the value passed to it.
    checked_ = !checked_;
    if (onChange) onChange(checked_);
}

void NativeCheckBox::draw(Painter& painter, const Matrix& toStage, double alpha) {
    const double height = localBounds().height;
    const Rect box{0, std::round((height - kBoxSize) / 2), kBoxSize, kBoxSize};
    const double a = enabled ? alpha : alpha * 0.5;
    nativedraw::fillRect(painter, toStage, box, pressed_ ? 0xD8D8D8 : 0xFFFFFF, a);
    nativedraw::strokeRect(painter, toStage, box, 1, 0x555555, a);
    if (checked_) {
        // Offsets are measured from the box's corner, so the tick follows when a taller label
        // moves the box down: a height of 20 puts the box at y 3.
        const Point p1{box.x + 3, box.y + 7}, p2{box.x + 6, box.y + 10}, p3{box.x + 11, box.y + 4};
        nativedraw::line(painter, toStage, p1, p2, 2, 0x202020, a);
        nativedraw::line(painter, toStage, p2, p3, 2, 0x202020, a);
    }
    if (label_.length() == 0) return;
    const double ly = std::round((height - label_.height()) / 2);
    label_.draw(painter, Matrix::translation(kBoxSize + kGap, ly).then(toStage), a);
}

}  // namespace vexel
