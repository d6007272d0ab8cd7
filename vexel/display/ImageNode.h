#pragma once
// A display node that shows a texture.

#include <cstdint>
#include <memory>

#include "vexel/display/DisplayNode.h"
#include "vexel/textures/Texture.h"

namespace vexel {

/// Shows a texture in a rectangle from (0, 0), the texture's size unless set otherwise.
/// The colour tints the texture (0xFFFFFF: unchanged).
class ImageNode : public DisplayNode {
public:
    explicit ImageNode(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Shows another texture in the current rectangle (call readjustSize to take its size).
    void setTexture(std::shared_ptr<Texture> texture);
    /// Makes the rectangle the texture's size.
    void readjustSize();
    /// The rectangle's own size (unlike setWidth, which scales).
    void setSize(double width, double height);

    uint32_t color() const { return color_; }
    void setColor(uint32_t color);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on);

    Rect localBounds() const override { return {0, 0, width_, height_}; }

protected:
    void paint(Painter& painter, const Matrix& toStage, double alpha) override;

private:
    std::shared_ptr<Texture> texture_;
    double width_ = 0;
    double height_ = 0;
    uint32_t color_ = 0xFFFFFF;
    bool smoothing_ = true;
};

}  // namespace vexel
