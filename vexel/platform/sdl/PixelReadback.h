#pragma once
// Reading what a renderer drew (screenshots, offscreen layers); ImageDecoder writes PNGs.

#include <SDL.h>

#include <string>

#include "vexel/textures/Texture.h"

namespace vexel {

/// The pixels of the renderer's current target (all of it when `area` is null); empty on failure.
PixelBuffer readRenderPixels(SDL_Renderer* renderer, const SDL_Rect* area);

/// Turns colours multiplied by their alpha back into straight colours.
void unpremultiply(PixelBuffer& pixels);

}  // namespace vexel
