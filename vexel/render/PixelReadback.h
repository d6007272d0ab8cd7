#pragma once
// Reading what a renderer drew and writing it out as PNG (screenshots, golden images).

#include <SDL.h>

#include <string>

#include "vexel/textures/Texture.h"

namespace vexel {

/// The pixels of the renderer's current target (all of it when `area` is null); empty on failure.
PixelBuffer readRenderPixels(SDL_Renderer* renderer, const SDL_Rect* area);

/// Turns colours multiplied by their alpha back into straight colours.
void unpremultiply(PixelBuffer& pixels);

/// Writes the pixels as a PNG file; false (with `error` set) when that fails.
bool savePng(const PixelBuffer& pixels, const std::string& path, std::string* error = nullptr);

}  // namespace vexel
