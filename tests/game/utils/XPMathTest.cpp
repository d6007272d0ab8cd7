#include <gtest/gtest.h>

#include <cmath>

#include "game/utils/XPMath.h"

namespace nestora {
namespace {

TEST(XPMathTest, ToRadUsesTheFourDecimalPi) {
    EXPECT_DOUBLE_EQ(XPMath::toRad(90), 1.570750);
    EXPECT_NE(XPMath::toRad(90), M_PI / 2);
}

TEST(XPMathTest, Atan2Table) {
    struct Case {
        double y, x, expected, tolerance;
    };
    const Case cases[] = {
        {0, -1, 3.14159, 1e-12},  // on the negative axis the upper half wins
        {1, 1, 0.78955, 1e-5},
        {0, 0, 0, 0},
        {1, 0, 1.5708, 0},
        {-1, 0, -1.5708, 0},
        {-1, -1, -2.35204, 1e-5},  // |z| >= 1 below the axis
        {-0.5, -1, 0.5 / (1 + 0.28 * 0.25) - 3.14159, 1e-12},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(XPMath::atan2(c.y, c.x), c.expected, c.tolerance) << c.y << "," << c.x;
}

TEST(XPMathTest, Atan2StaysWithinItsErrorBound) {
    for (double a = -3.1; a <= 3.1; a += 0.01)
        EXPECT_NEAR(XPMath::atan2(std::sin(a), std::cos(a)), a, 0.005) << a;
}

TEST(XPMathTest, CosAndSinKnownPoints) {
    EXPECT_DOUBLE_EQ(XPMath::cos(0), 1);
    EXPECT_NEAR(XPMath::cos(3.14159), -1, 1e-5);
    EXPECT_NEAR(XPMath::sin(0), -0.000007, 1e-6);
}

TEST(XPMathTest, CosFollowsTheRealCosineAcrossEveryFoldingBranch) {
    // Each branch of the range reduction: near, half turn, full turn, 1.5 turns, 2 turns, far.
    for (double a : {0.3, 2.0, 4.0, 6.5, 9.0, 11.0, 13.0, 20.0, 50.0, -7.0})
        EXPECT_NEAR(XPMath::cos(a), std::cos(a), 2e-4) << a;
}

}  // namespace
}  // namespace nestora
