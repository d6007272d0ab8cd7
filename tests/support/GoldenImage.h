#pragma once
// Comparing rendered pictures with reference PNGs under tests/fixtures/golden/.
// NESTORA_UPDATE_GOLDEN=1 rewrites the reference from the picture instead of comparing.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "vexel/textures/Texture.h"

namespace nestora::test {

/// How far two pictures are apart.
struct ImageDifference {
    bool sameSize = false;
    int64_t mismatched = 0;  // pixels with some channel off by more than the tolerance
    double ratio = 0;        // mismatched / all pixels (1 when the sizes differ)
    int largest = 0;         // the largest channel difference seen
};

/// Compares channel by channel (RGBA).
ImageDifference compareImages(const vexel::PixelBuffer& actual, const vexel::PixelBuffer& expected,
                              int tolerance);

/// Passes when `actual` matches tests/fixtures/golden/NAME.png within `tolerance` per channel
/// on all but `maxMismatchRatio` of the pixels. On failure the picture is written to
/// <build>/golden-actual/NAME.png for a look.
::testing::AssertionResult matchesGolden(const vexel::PixelBuffer& actual, const std::string& name,
                                         int tolerance = 2, double maxMismatchRatio = 0.001);

}  // namespace nestora::test
