/*
 * Draws an untextured rectangle with one drawRect call. Both setters report through changed(),
 * though setColor returns early when the colour is already the one stored.
 */
#include "vexel/display/ColorQuad.h"

namespace vexel {

ColorQuad::ColorQuad(double width, double height, uint32_t color)
    : width_(width), height_(height), color_(color) {}

void ColorQuad::setColor(uint32_t color) {
    if (color_ == color) return;
    color_ = color;
    changed();
}

void ColorQuad::setSize(double width, double height) {
    width_ = width;
    height_ = height;
    changed();
}

void ColorQuad::paint(Painter& painter, const Matrix& toStage, double alpha) {
    painter.drawRect(toStage, localBounds(), nullptr, color_, alpha, blendMode());
}

}  // namespace vexel
