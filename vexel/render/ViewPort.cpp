#include "vexel/render/ViewPort.h"

#include <algorithm>

namespace vexel {

ViewPort::ViewPort(double designWidth, double designHeight, double outputWidth, double outputHeight)
    : designWidth_(designWidth), designHeight_(designHeight) {
    // A degenerate size (a minimised window) keeps the identity so nothing divides by zero.
    if (designWidth <= 0 || designHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return;
    scale_ = std::min(outputWidth / designWidth, outputHeight / designHeight);
    offsetX_ = (outputWidth - designWidth * scale_) / 2;
    offsetY_ = (outputHeight - designHeight * scale_) / 2;
}

Point ViewPort::toStage(Point output) const {
    return {(output.x - offsetX_) / scale_, (output.y - offsetY_) / scale_};
}

}  // namespace vexel
