/*
 * Builds colour matrices from a single strength value, stored row by row; a value of 0 gives the
 * identity for all three effects.
 */
#include "game/utils/MatrixUtil.h"

namespace nestora {

namespace {
// Rows for red, green and blue; alpha always passes through unchanged.
ColorMatrix fromRows(const std::array<double, 5>& r, const std::array<double, 5>& g,
                     const std::array<double, 5>& b) {
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) {
        m[i] = r[i];
        m[5 + i] = g[i];
        m[10 + i] = b[i];
    }
    m[18] = 1;
    return m;
}
}  // namespace

ColorMatrix MatrixUtil::setBrightness(double value) {
    // A value of 100 shifts each channel by 102.
    const double o = value * 255 / 250;
    return fromRows({1, 0, 0, 0, o}, {0, 1, 0, 0, o}, {0, 0, 1, 0, o});
}

ColorMatrix MatrixUtil::setContrast(double value) {
    const double k = value / 100 + 1;
    // Keeps mid-grey fixed: a value of 50 gives k = 1.5 and o = -64, and 128 * 1.5 - 64 is 128
    // again.
    const double o = 128 * (1 - k);
    return fromRows({k, 0, 0, 0, o}, {0, k, 0, 0, o}, {0, 0, k, 0, o});
}

ColorMatrix MatrixUtil::setSaturation(double value) {
    constexpr double wr = 0.212671, wg = 0.71516, wb = 0.072169;
    const double k = value / 100 + 1;
    // The weights sum to 1, so greys keep their level; at -100 k is 0 and all three rows give the
    // same weighted grey.
    const double i = 1 - k;
    return fromRows({i * wr + k, i * wg, i * wb, 0, 0}, {i * wr, i * wg + k, i * wb, 0, 0},
                    {i * wr, i * wg, i * wb + k, 0, 0});
}

}  // namespace nestora
