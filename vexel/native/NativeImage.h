#pragma once
// A picture on the native stage (the statistics overlay's graph).

#include <memory>

#include "vexel/native/NativeElement.h"
#include "vexel/textures/Texture.h"

namespace vexel {

/// Shows a texture at its own size. Changing the texture source's pixels shows on the next
/// frame (the renderer uploads them again).
class NativeImage : public NativeElement {
public:
    explicit NativeImage(std::shared_ptr<Texture> texture = nullptr) : texture_(std::move(texture)) {}

    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    Rect localBounds() const override;
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace vexel
