/*
 * Keeps one picture in two places: a GPU target that nodes are drawn into and a Texture whose
 * pixels are read back after each draw or clear. The pixel copy feeds whatever shows the texture,
 * and it also refills the target when the device has lost it.
 */
#include "vexel/render/RenderTexture.h"

#include <cmath>

#include "vexel/platform/sdl/RenderTarget.h"

namespace vexel {

RenderTexture::~RenderTexture() = default;

std::unique_ptr<RenderTexture> RenderTexture::create(SdlPainter& painter, int width, int height,
                                                     double scale) {
    // Written as a negation so that NaN falls back to 1 along with zero and negative scales.
    if (!(scale > 0)) scale = 1.0;
    const int pw = static_cast<int>(std::lround(width * scale)),
              ph = static_cast<int>(std::lround(height * scale));
    auto target = RenderTarget::create(painter, pw, ph);
    if (!target) return nullptr;
    auto texture = Texture::fromPixels(PixelBuffer(pw, ph), "render texture", scale);
    return std::unique_ptr<RenderTexture>(new RenderTexture(std::move(target), std::move(texture), scale));
}

RenderTexture::RenderTexture(std::unique_ptr<RenderTarget> target, std::shared_ptr<Texture> texture,
                             double scale)
    : target_(std::move(target)), texture_(std::move(texture)), scale_(scale) {}

void RenderTexture::draw(DisplayNode& node, const Matrix& placement, double alpha) {
    // After a lost device the target starts empty; draw what the texture showed back first.
    const bool lost = target_->contentLost();
    // Placement is in points, so scaling comes second: at scale 2, x = 10 moved by 5 lands on
    // pixel 30.
    const Matrix toPixels = placement.then(Matrix::scaling(scale_, scale_));
    target_->draw(
        [&](Painter& painter) {
            if (lost) {
                // BlendMode::None copies the saved pixels with their alpha instead of blending
                // them, and the rectangle is in target pixels, so no scale applies.
                painter.drawRect(Matrix::identity(),
                                 {0, 0, double(target_->width()), double(target_->height())}, texture_.get(),
                                 0xFFFFFF, 1.0, BlendMode::None);
            }
            node.render(painter, toPixels, alpha);
        },
        false);
    readBack();
}

void RenderTexture::clear() {
    target_->draw([](Painter&) {}, true);
    readBack();
}

void RenderTexture::readBack() {
    PixelBuffer pixels = target_->readPixels();
    // After a failed read the texture keeps its last picture.
    if (!pixels.empty()) texture_->source()->setPixels(std::move(pixels));
}

}  // namespace vexel
