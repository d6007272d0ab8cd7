/*
 * Copies a renderer's pixels to memory, converts premultiplied colours and writes PNG files. The
 * three functions share nothing but the PixelBuffer, four bytes per pixel in R, G, B, A order with
 * rows packed without gaps. A failed read is logged and gives an empty buffer, which savePng in
 * turn reports as an error, so a caller may pass the result straight on.
 */
#include "vexel/render/PixelReadback.h"

#include <SDL_image.h>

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
    if (width <= 0 || height <= 0) return {};
    // The buffer is sized before the read because SDL writes into it directly, width * 4 bytes for
    // each row.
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
        // Zero alpha would divide by zero, and at 255 the formula gives back the same value.
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
            // colour above its alpha would pass 255, as 200 at alpha 100 gives 510, hence the
            // clamp.
            const unsigned v = (pixels.rgba[i + c] * 255u + a / 2) / a;
            pixels.rgba[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

bool savePng(const PixelBuffer& pixels, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        logLine("screenshot: " + why);
        return false;
    };
    if (pixels.empty() || pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return fail("no pixels to write to " + path);
    // The surface only borrows the buffer for the duration of the write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(std::string("cannot wrap the pixels: ") + SDL_GetError());
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) return fail("cannot write " + path + ": " + IMG_GetError());
    return true;
}

}  // namespace vexel
