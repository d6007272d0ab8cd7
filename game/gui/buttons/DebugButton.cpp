#include "game/gui/buttons/DebugButton.h"

#include <algorithm>
#include <cmath>

#include "vexel/native/NativeShape.h"

namespace nestora {

DebugButton::DebugButton(const std::string& label, double width, double height)
    : vexel::NativeButton(label, width, height) {
    vexel::NativeButtonLook look;
    look.up = look.hover = look.down = look.border = BODY_COLOR;
    look.cornerRadius = std::floor(std::min(width, height) / 4);
    setLook(look);
    vexel::NativeTextStyle style = labelStyle();
    style.size = size;
    style.bold = true;
    style.colour = LABEL_COLOR;
    style.align = vexel::HAlign::Center;
    setLabelStyle(style);
}

void DebugButton::setLabelColor(uint32_t rgb) {
    vexel::NativeTextStyle style = labelStyle();
    style.colour = rgb;
    setLabelStyle(style);
}

void DebugButton::hoverChanged(bool hovered) {
    vexel::NativeButton::hoverChanged(hovered);
    if (hovered) hightlight();
    else downlight();
}

void DebugButton::draw(vexel::Painter& painter, const vexel::Matrix& toStage, double alpha) {
    vexel::NativeButton::draw(painter, toStage, alpha);
    if (!underlined_) return;
    const auto& label = labelField();
    const double lx = std::round((width() - label.width()) / 2);
    const double base = std::round((height() + label.height()) / 2) - 1;
    vexel::nativedraw::line(painter, toStage, {lx, base}, {lx + label.width(), base}, 1, labelColor(), alpha);
}

}  // namespace nestora
