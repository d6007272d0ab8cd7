/*
 * Copies what the renderer drew into tightly packed RGBA bytes, and divides colours by their alpha
 * for callers that drew over transparent black.
 */
#include "vexel/platform/sdl/PixelReadback.h"

#include "vexel/runtime/LogSink.h"

namespace vexel {

PixelBuffer readRenderPixels(SDL_Renderer* renderer, const SDL_Rect* area) {
    int width = 0, height = 0;
    if (area) {
        width = area->w;
        height = area->h;
    } else if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        logLine(std::string("renderer: no output size: ") + SDL_GetError());
        return {};
    }
    // The output size is the window's even while a target is current; ask the target itself.
    if (!area) {
        if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
            SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    }
    // Callers see the same empty buffer for an area without pixels as for a failed read.
    if (width <= 0 || height <= 0) return {};
    PixelBuffer pixels(width, height);
    if (SDL_RenderReadPixels(renderer, area, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), width * 4) != 0) {
        logLine(std::string("renderer: cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return pixels;
}

void unpremultiply(PixelBuffer& pixels) {
    for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        const unsigned a = pixels.rgba[i + 3];
        // Zero alpha cannot be divided by, and full alpha would change nothing.
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128
            // = 128.
            const unsigned v = (pixels.rgba[i + c] * 255u + a / 2) / a;
            pixels.rgba[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace vexel
