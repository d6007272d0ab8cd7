/*
 * Draws a texture stretched over a rectangle that starts at the origin. The rectangle takes the
 * texture's size on construction or readjustSize and otherwise stays independent of it. Changes
 * bump the content version so that cached drawings are rebuilt.
 */
#include "vexel/display/ImageNode.h"

namespace vexel {

ImageNode::ImageNode(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    readjustSize();
}

void ImageNode::setTexture(std::shared_ptr<Texture> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    changed();
}

void ImageNode::readjustSize() {
    setSize(texture_ ? texture_->width() : 0, texture_ ? texture_->height() : 0);
}

void ImageNode::setSize(double width, double height) {
    width_ = width;
    height_ = height;
    changed();
}

void ImageNode::setColor(uint32_t color) {
    if (color_ == color) return;
    color_ = color;
    changed();
}

void ImageNode::setSmoothing(bool on) {
    if (smoothing_ == on) return;
    smoothing_ = on;
    changed();
}

void ImageNode::paint(Painter& painter, const Matrix& toStage, double alpha) {
    // Without a texture nothing is drawn, even when setSize gave the node an area.
    if (!texture_) return;
    painter.drawImage(toStage, localBounds(), texture_.get(), color_, alpha, blendMode(), smoothing_);
}

}  // namespace vexel
