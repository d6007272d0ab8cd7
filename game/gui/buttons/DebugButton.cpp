/*
 * Draws a flat button and its label directly with the painter, and turns pointer events into hover
 * looks and clicks. Hovering toggles the underline flag that the next draw reads, and changes the
 * pointer shape only in button mode. Size and colour reach the label through restyle.
 */
#include "game/gui/buttons/DebugButton.h"

#include <algorithm>
#include <cmath>

#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"

namespace nestora {

// Negative sizes become 0, so the box is never inverted.
DebugButton::DebugButton(const std::string& text, double width, double height)
    : width_(std::max(0.0, width)), height_(std::max(0.0, height)) {
    // The label takes no pointer of its own: it is drawn by the button.
    label_.pointerEnabled = false;
    label_.setText(text);
    restyle();
}

// The public size field is read only here, so a new size shows after the next restyle, for
// instance through setLabelColor.
void DebugButton::restyle() {
    vexel::NativeTextStyle style;
    style.size = size;
    style.colour = colour_;
    style.bold = true;
    style.align = vexel::HAlign::Center;
    label_.setStyle(style);
}

void DebugButton::setLabelColor(uint32_t colour) {
    colour_ = colour;
    restyle();
}

void DebugButton::setButtonMode(bool on) {
    buttonMode_ = on;
    // Once the mode is off, hoverChanged no longer touches the pointer, so a hand left from
    // hovering is put back here.
    if (!on)
        if (auto* s = stage()) s->setPointerShape(vexel::PointerShape::Arrow);
}

void DebugButton::setOnClick(std::function<void()> action) {
    // Dropping the old subscription first keeps at most one action attached; an empty action
    // leaves none.
    click_ = {};
    if (!action) return;
    click_ = addPointerHandler(vexel::NativePointerKind::Click,
                               [action = std::move(action)](vexel::NativePointerEvent&) { action(); });
}

// For a 100 by 30 box, 30 / 4 is 7.5, floored to 7, giving a radius of 3.5.
double DebugButton::cornerRadius() const {
    // The corner ellipse is a quarter of the box each way, in whole pixels; its half is the radius.
    return std::floor(std::min(width_, height_) / 4) / 2;
}

void DebugButton::hoverChanged(bool hovered) {
    if (hovered)
        hightlight();
    else
        downlight();
    if (!buttonMode_) return;
    if (auto* s = stage())
        s->setPointerShape(hovered ? vexel::PointerShape::Hand : vexel::PointerShape::Arrow);
}

void DebugButton::draw(vexel::Painter& painter, const vexel::Matrix& toStage, double alpha) {
    const vexel::Rect box{0, 0, width_, height_};
    vexel::nativedraw::fillRoundRect(painter, toStage, box, cornerRadius(), FILL, alpha);
    // Rounding keeps the label at whole-pixel offsets within the button.
    const double lx = std::round((width_ - label_.width()) / 2);
    const double ly = std::round((height_ - label_.height()) / 2);
    label_.draw(painter, vexel::Matrix::translation(lx, ly).then(toStage), alpha);
    if (!underlined_) return;
    const double y = ly + label_.height() - 2;
    vexel::nativedraw::line(painter, toStage, {lx + 2, y}, {lx + label_.width() - 2, y}, 1, colour_, alpha);
}

}  // namespace nestora
