/*
 * Draws a stage into an offscreen target, keeps the result both as a PNG and as pixels, and offers
 * small helpers to check single colours in those pixels.
 */
#include "tests/support/StageShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "vexel/platform/sdl/RenderTarget.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {

vexel::PixelBuffer shootStage(vexel::Window& window, vexel::Stage& stage, const std::filesystem::path& file,
                              int width, int height) {
    auto target = vexel::RenderTarget::create(window.painter(), width, height);
    // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value,
    // so the return is written out below.
    EXPECT_TRUE(target);
    if (!target) return {};
    auto pixels = target->drawToPixels([&](vexel::Painter& p) { stage.render(p); });
    std::string error;
    EXPECT_TRUE(vexel::ImageDecoder::savePng(pixels, file, &error)) << error;
    return pixels;
}

std::array<int, 3> rgbAt(const vexel::PixelBuffer& pixels, int x, int y) {
    const uint8_t* c = pixels.at(x, y);
    return {c[0], c[1], c[2]};
}

// The red part is shifted but not masked, so the top byte of `hex` must be zero. For 0xC08040 the
// channels are 192, 128 and 64; with tolerance 12, a red from 180 to 204 passes.
bool nearColour(std::array<int, 3> colour, uint32_t hex, int tolerance) {
    return std::abs(colour[0] - static_cast<int>(hex >> 16)) <= tolerance &&
           std::abs(colour[1] - static_cast<int>((hex >> 8) & 0xFF)) <= tolerance &&
           std::abs(colour[2] - static_cast<int>(hex & 0xFF)) <= tolerance;
}

}  // namespace nestora::test
