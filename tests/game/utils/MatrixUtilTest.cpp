/*
 * Checks the colour matrices built for contrast, brightness and saturation, row by row against
 * worked values.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/utils/MatrixUtil.h"

namespace nestora {
namespace {

// The matrix is flat with five values to a row, the fifth being the offset. The tolerance absorbs
// rounding.
void expectRow(const ColorMatrix& m, int row, const std::array<double, 5>& expected) {
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(m[row * 5 + i], expected[i], 1e-7) << "row " << row << " column " << i;
}

TEST(MatrixUtilTest, ContrastFiftyHasGainOneAndAHalfAndOffsetMinusSixtyFour) {
    const auto m = MatrixUtil::setContrast(50);
    // The offset is 128 * (1 - 1.5) = -64, so mid-grey 128 stays where it is.
    expectRow(m, 0, {1.5, 0, 0, 0, -64});
    expectRow(m, 1, {0, 1.5, 0, 0, -64});
    expectRow(m, 2, {0, 0, 1.5, 0, -64});
    expectRow(m, 3, {0, 0, 0, 1, 0});
}

TEST(MatrixUtilTest, BrightnessTwentyOffsetsEveryColourBy20_4) {
    const auto m = MatrixUtil::setBrightness(20);
    expectRow(m, 0, {1, 0, 0, 0, 20.4});
    expectRow(m, 1, {0, 1, 0, 0, 20.4});
    expectRow(m, 2, {0, 0, 1, 0, 20.4});
    expectRow(m, 3, {0, 0, 0, 1, 0});
}

TEST(MatrixUtilTest, SaturationRows) {
    const auto m = MatrixUtil::setSaturation(70);
    // The row sums to 1, which keeps greys unchanged.
    expectRow(m, 0, {1.5511303, -0.500612, -0.0505183, 0, 0});
    expectRow(m, 3, {0, 0, 0, 1, 0});
    const auto grey = MatrixUtil::setSaturation(-100);
    // At -100 the three colour rows are the same weights, so the outputs are equal and the picture
    // turns grey.
    for (int row = 0; row < 3; ++row) expectRow(grey, row, {0.212671, 0.71516, 0.072169, 0, 0});
}

}  // namespace
}  // namespace nestora
