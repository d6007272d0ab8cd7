/*
 * Owns one SDL target texture and lends it to the painter: a draw or a read switches the painter
 * to it, works, then restores the saved state. The texture is tied to the painter's life and
 * device epoch, so a draw after a reset replaces it, and once the painter is gone draws do nothing
 * and reads come back empty.
 */
#include "vexel/platform/sdl/RenderTarget.h"

#include "vexel/platform/sdl/PixelReadback.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

std::unique_ptr<RenderTarget> RenderTarget::create(SdlPainter& painter, int width, int height) {
    if (width <= 0 || height <= 0) {
        logLine("renderer: a render target needs a positive size, not " + std::to_string(width) + "x" +
                std::to_string(height));
        return nullptr;
    }
    SDL_Texture* texture = makeTexture(painter, width, height);
    if (!texture) return nullptr;
    auto target = std::unique_ptr<RenderTarget>(new RenderTarget(painter, texture, width, height));
    target->draw([](Painter&) {});  // a new texture's content is undefined until cleared
    return target;
}

SDL_Texture* RenderTarget::makeTexture(SdlPainter& painter, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(painter.renderer(), SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logLine(std::string("renderer: cannot make a render target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The painter must be alive here, since its epoch is read at once to date the texture.
RenderTarget::RenderTarget(SdlPainter& painter, SDL_Texture* texture, int width, int height)
    : painter_(painter),
      life_(painter.life()),
      texture_(texture),
      width_(width),
      height_(height),
      epoch_(painter.life().lock()->epoch) {}

bool RenderTarget::contentLost() const {
    auto life = life_.lock();
    return !life || life->epoch != epoch_;
}

RenderTarget::~RenderTarget() {
    // An expired life means the painter is gone, and its renderer may have taken the texture with
    // it.
    if (!life_.expired()) SDL_DestroyTexture(texture_);
}

void RenderTarget::draw(const std::function<void(Painter&)>& paint, bool clear) {
    auto life = life_.lock();
    if (!life) return;
    if (life->epoch != epoch_) {
        // After a device reset the old texture is unusable; start over with a clear one.
        if (SDL_Texture* fresh = makeTexture(painter_, width_, height_)) {
            SDL_DestroyTexture(texture_);
            texture_ = fresh;
            // Moves on only once a replacement exists, so a failed attempt is repeated by the next
            // draw and contentLost stays true until then.
            epoch_ = life->epoch;
            clear = true;
        }
    }
    // With the identity as output, one stage unit is one target pixel.
    auto saved = painter_.enterTarget(texture_, Matrix::identity());
    if (clear) {
        SDL_SetRenderDrawColor(painter_.renderer(), 0, 0, 0, 0);
        SDL_RenderClear(painter_.renderer());
    }
    paint(painter_);
    // Flushes before switching back, so batched paint still lands in this texture.
    painter_.leaveTarget(saved);
}

PixelBuffer RenderTarget::readPixels() {
    if (life_.expired()) return {};
    auto saved = painter_.enterTarget(texture_, Matrix::identity());
    PixelBuffer pixels = readRenderPixels(painter_.renderer(), nullptr);
    painter_.leaveTarget(saved);
    // Drawing over transparent black leaves colours multiplied by their coverage.
    unpremultiply(pixels);
    return pixels;
}

PixelBuffer RenderTarget::drawToPixels(const std::function<void(Painter&)>& paint) {
    draw(paint);
    return readPixels();
}

}  // namespace vexel
