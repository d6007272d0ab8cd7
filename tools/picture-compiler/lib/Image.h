#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nestora::art {

/// Axis-aligned pixel rectangle (whole pixels).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

/// An RGBA picture with straight (not premultiplied) alpha, 8 bits per channel, rows top to bottom.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    uint8_t* pixel(int x, int y) { return &rgba_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const std::vector<uint8_t>& bytes() const { return rgba_; }
    std::vector<uint8_t>& bytes() { return rgba_; }

    /// The smallest rectangle holding every pixel whose alpha is not zero (empty when none).
    PixelRect opaqueBounds() const;
    /// A copy of a rectangle of this picture (the rectangle must lie inside).
    Image crop(const PixelRect& r) const;
    /// Copies `src` unblended with its top-left corner at (x, y); parts outside are clipped.
    void copyFrom(const Image& src, int x, int y);
    /// Draws `src` over this picture at (x, y) with alpha blending; parts outside are clipped.
    void blendFrom(const Image& src, int x, int y);
    /// Gives clear pixels next to visible ones the colour of their visible neighbours (alpha
    /// stays 0), `passes` pixels deep, so that smooth scaling fades edges out instead of
    /// darkening them towards black.
    void bleedIntoClear(int passes);
    /// Fills a rectangle with one colour (clipped).
    void fill(const PixelRect& r, uint32_t rgba);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace nestora::art
