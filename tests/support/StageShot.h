#pragma once
// Drawing a stage into pixels for screenshot tests, and reading colours back out of them.

#include <array>
#include <cstdint>
#include <filesystem>

#include "vexel/display/Stage.h"
#include "vexel/platform/Window.h"
#include "vexel/textures/Texture.h"

namespace nestora::test {

/// Renders the stage at width x height through the window's painter and saves it as a PNG at
/// `file` (test failures name what went wrong); the pixels, empty when no target could be made.
vexel::PixelBuffer shootStage(vexel::Window& window, vexel::Stage& stage, const std::filesystem::path& file,
                              int width = 768, int height = 1024);

/// The red, green and blue of one pixel.
std::array<int, 3> rgbAt(const vexel::PixelBuffer& pixels, int x, int y);

/// Whether a colour is within `tolerance` of 0xRRGGBB on every channel.
bool nearColour(std::array<int, 3> colour, uint32_t hex, int tolerance = 12);

}  // namespace nestora::test
