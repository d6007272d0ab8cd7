#pragma once
// Colour-matrix filters for brightness, contrast and saturation.

#include <array>

namespace nestora {

/// Four rows (red, green, blue, alpha) of five numbers: the first four multiply the source
/// channels, the fifth is an offset in 0..255 units; each output channel is clamped to 0..255.
using ColorMatrix = std::array<double, 20>;

/// Builds the colour matrices of picture effects.
class MatrixUtil final {
public:
    MatrixUtil() = delete;
    static ColorMatrix setBrightness(double value);
    static ColorMatrix setContrast(double value);
    static ColorMatrix setSaturation(double value);
};

}  // namespace nestora
