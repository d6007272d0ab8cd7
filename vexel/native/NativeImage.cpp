/*
 * Draws a texture untinted at its own size from the element's origin, with empty bounds while
 * there is no texture.
 */
#include "vexel/native/NativeImage.h"

namespace vexel {

Rect NativeImage::localBounds() const {
    if (!texture_) return {};
    return {0, 0, texture_->width(), texture_->height()};
}

void NativeImage::draw(Painter& painter, const Matrix& toStage, double alpha) {
    if (!texture_ || alpha <= 0) return;
    painter.drawRect(toStage, localBounds(), texture_.get(), 0xFFFFFF, alpha);
}

}  // namespace vexel
