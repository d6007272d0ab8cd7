#pragma once
// Drawing into an offscreen texture and reading the result back as pixels: the path behind
// render textures, filtered objects and flattened containers.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "vexel/platform/sdl/SdlPainter.h"

namespace vexel {

/// A GPU texture of a fixed size that a painter can draw into, between frames or in the
/// middle of one (the window's drawing state is put back afterwards).
class RenderTarget {
public:
    /// A transparent target of width x height pixels; nullptr (with a log line) when the
    /// renderer cannot make one.
    static std::unique_ptr<RenderTarget> create(SdlPainter& painter, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    /// Draws into the target (target pixels are the painter's stage pixels). `clear` first
    /// fills it with transparent black; otherwise the drawing goes over what is there.
    void draw(const std::function<void(Painter&)>& paint, bool clear = true);
    /// The target's pixels with straight alpha.
    PixelBuffer readPixels();
    /// The device was reset since the last draw: the texture's content is gone (the next
    /// draw makes a fresh one).
    bool contentLost() const;
    /// Draws and reads back in one go.
    PixelBuffer drawToPixels(const std::function<void(Painter&)>& paint);

private:
    RenderTarget(SdlPainter& painter, SDL_Texture* texture, int width, int height);
    static SDL_Texture* makeTexture(SdlPainter& painter, int width, int height);

    SdlPainter& painter_;
    std::weak_ptr<SdlPainter::Life> life_;
    SDL_Texture* texture_;
    int width_, height_;
    uint64_t epoch_;
};

}  // namespace vexel
