#pragma once
// Shared pieces of the drawing tests: an offscreen window per test and pixel helpers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/HeadlessWindow.h"
#include "vexel/platform/sdl/RenderTarget.h"

namespace render_test {

/// Opens a small offscreen window or skips the test when no renderer exists here.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = nestora::test::openHeadlessWindow(64, 64, why);
        if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
    }
    vexel::SdlPainter& painter() { return window->painter(); }
    std::unique_ptr<vexel::RenderTarget> target(int w, int h) {
        auto t = vexel::RenderTarget::create(painter(), w, h);
        EXPECT_TRUE(t);
        return t;
    }

    std::unique_ptr<vexel::Window> window;
};

struct Rgba {
    int r, g, b, a;
};

inline Rgba pixel(const vexel::PixelBuffer& p, int x, int y) {
    const uint8_t* c = p.at(x, y);
    return {c[0], c[1], c[2], c[3]};
}

/// Passes when every channel is within `tolerance` of the expected colour.
inline ::testing::AssertionResult near(const vexel::PixelBuffer& p, int x, int y, Rgba want,
                                       int tolerance = 2) {
    const Rgba got = pixel(p, x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is (" << got.r << "," << got.g << "," << got.b << "," << got.a
           << "), expected (" << want.r << "," << want.g << "," << want.b << "," << want.a << ")";
}

/// A picture of solid 0xRRGGBBAA cells, `cell` pixels square, from a grid of colours.
inline vexel::PixelBuffer grid(int columns, int rows, int cell, std::initializer_list<uint32_t> colours) {
    vexel::PixelBuffer p(columns * cell, rows * cell);
    auto it = colours.begin();
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col, ++it)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    uint8_t* c = p.at(col * cell + x, row * cell + y);
                    c[0] = uint8_t(*it >> 24);
                    c[1] = uint8_t(*it >> 16);
                    c[2] = uint8_t(*it >> 8);
                    c[3] = uint8_t(*it);
                }
    return p;
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

}  // namespace render_test
