#pragma once
// CPU filters over pixel buffers: colour matrices, blurs, and the coloured silhouettes that
// drop shadows and glows are made of.

#include <array>
#include <cstdint>

#include "vexel/textures/Texture.h"

namespace vexel {

/// A 4x5 colour matrix: rows red, green, blue, alpha; in a row the first four numbers multiply
/// the pixel's red, green, blue and alpha (0..255, straight alpha), the fifth is an offset in
/// the same units; each result is clamped to 0..255.
struct ColorMatrix {
    std::array<double, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    static ColorMatrix identity() { return {}; }
    /// Adds `offset` (0..255 units, may be negative) to red, green and blue.
    static ColorMatrix brightness(double offset);
    /// Scales red, green and blue around the middle grey 128 by `gain` (1 leaves them).
    static ColorMatrix contrast(double gain);
    /// Mixes each colour with the pixel's luminance: 0 is grey, 1 unchanged, above 1 more vivid.
    static ColorMatrix saturation(double amount);
    /// This matrix followed by `next` (a pixel goes through *this first).
    ColorMatrix then(const ColorMatrix& next) const;

    bool operator==(const ColorMatrix&) const = default;
};

/// Applies a colour matrix to every pixel in place.
void applyColorMatrix(PixelBuffer& pixels, const ColorMatrix& matrix);

/// Box blur of `radius` pixels (a window of 2*radius+1) run `passes` times along x and y.
/// Colours are blurred weighted by alpha, so transparent pixels do not darken the edges;
/// what spreads past the border is lost.
void boxBlur(PixelBuffer& pixels, int radiusX, int radiusY, int passes = 1);
/// Gaussian blur reaching `radius` pixels (standard deviation radius / 2).
void gaussianBlur(PixelBuffer& pixels, double radius);

/// A copy of the picture's alpha, filled with one colour (0xRRGGBB): alpha times `alpha`,
/// then blurred by `blurRadius` (gaussian) and made denser by `strength` (alpha multiplied,
/// clamped), the way a glow or a shadow is drawn under a picture. The result has a margin of
/// `margin` pixels on every side so the blur is not cut.
PixelBuffer silhouette(const PixelBuffer& source, uint32_t rgb, double alpha, double blurRadius,
                       double strength, int margin);

/// Draws `top` over `base` with its top left corner at (x, y), normal blending of straight alpha.
void drawOver(PixelBuffer& base, const PixelBuffer& top, int x, int y);

}  // namespace vexel
