/*
 * Trades accuracy for speed with short formulas: each function first folds its input into a small
 * range, approximates there, then restores the quadrant or sign.
 */
#include "game/utils/XPMath.h"

#include <cmath>
#include <cstdint>

namespace nestora {

namespace {
constexpr double kPi = 3.14159;
constexpr double kHalfPi = 1.5708;
}  // namespace

double XPMath::atan2(double y, double x) {
    if (x == 0) {
        if (y > 0) return kHalfPi;
        if (y == 0) return 0;
        return -kHalfPi;
    }
    const double z = y / x;
    if (std::fabs(z) < 1) {
        const double a = z / (1 + 0.28 * z * z);
        if (x < 0) return y < 0 ? a - kPi : a + kPi;
        return a;
    }
    // Steep slopes use the reciprocal form: y = -2, x = 1 gives z = -2 and a = 2.038, and
    // subtracting pi yields -1.104.
    const double a = kHalfPi - z / (z * z + 0.28);
    return y < 0 ? a - kPi : a;
}

double XPMath::cos(double angle) {
    double r = std::fabs(angle);
    int64_t q = 0;
    if (r >= 12.5664 + kHalfPi) {
        // Far turns: fold by quarter turns, keeping an even count.
        q = static_cast<int64_t>(r * 0.63662);
        if (q % 2 != 0) ++q;
        r -= static_cast<double>(q) * kHalfPi;
    } else if (r >= kHalfPi) {
        if (r < kHalfPi + kPi) {
            r -= kPi;
            q = 2;
        } else if (r < 6.28319 + kHalfPi) {
            r -= 6.28319;
        } else if (r < 9.42478 + kHalfPi) {
            r -= 9.42478;
            q = 2;
        } else {
            r -= 12.5664;
        }
    }
    const double s = r * r;
    const double c = 1 + s * (-0.499999 + s * (0.0416636 + s * (-0.00138536 + s * 0.0000231524)));
    // Bit 2 of q marks an odd number of half turns, which flips the sign: 3.14159 folds to 0 with
    // q = 2, giving -1.
    return (q & 2) ? -c : c;
}

}  // namespace nestora
