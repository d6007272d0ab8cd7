#pragma once
// A rectangle of plain colour.

#include <cstdint>

#include "vexel/display/DisplayNode.h"

namespace vexel {

/// A filled rectangle from (0, 0) to its size, colour 0xRRGGBB.
class ColorQuad : public DisplayNode {
public:
    ColorQuad(double width, double height, uint32_t color = 0xFFFFFF);

    uint32_t color() const { return color_; }
    void setColor(uint32_t color);
    /// The rectangle's own size (unlike setWidth, which scales).
    void setSize(double width, double height);

    Rect localBounds() const override { return {0, 0, width_, height_}; }

protected:
    void paint(Painter& painter, const Matrix& toStage, double alpha) override;

private:
    double width_;
    double height_;
    uint32_t color_;
};

}  // namespace vexel
