/*
 * Holds RGBA pixels, four bytes each with alpha not premultiplied, and the operations on them.
 * `copyFrom`, `blendFrom` and `fill` clip to the image, while `crop` does not; `opaqueBounds`
 * yields a rectangle that fits it. `bleedIntoClear` changes colours but no alpha, so the bounds
 * stay the same after it.
 */
#include "tools/picture-compiler/lib/Image.h"

#include <algorithm>
#include <cstring>

namespace nestora::art {

// Negative sizes become 0 and pixels start clear. The buffer size uses the clamped members, so the
// class must declare both ahead of `rgba_`.
Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4, 0) {}

PixelRect Image::opaqueBounds() const {
    // `right` stays -1 when no pixel has any alpha. The edges are inclusive, hence the + 1 below:
    // columns 3 to 7 give width 5.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixel(x, y)[3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The rectangle must lie inside the image, since whole rows are copied without a range check.
Image Image::crop(const PixelRect& r) const {
    Image out(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(out.pixel(0, y), pixel(r.x, r.y + y), static_cast<size_t>(r.width) * 4);
    return out;
}

void Image::copyFrom(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width(); ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            std::memcpy(pixel(dx, dy), src.pixel(sx, sy), 4);
        }
    }
}

// Source-over on straight alpha: colours are weighted by alpha, then divided by the resulting
// alpha `oa`. White at alpha 128 over opaque black gives oa = 1, colour 128 and alpha 255.
void Image::blendFrom(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width(); ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const uint8_t* s = src.pixel(sx, sy);
            uint8_t* d = pixel(dx, dy);
            double sa = s[3] / 255.0, da = d[3] / 255.0;
            double oa = sa + da * (1.0 - sa);
            // Both pixels are clear, and dividing by `oa` would be a division by zero.
            if (oa <= 0.0) {
                std::memset(d, 0, 4);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * da * (1.0 - sa)) / oa + 0.5);
            d[3] = static_cast<uint8_t>(oa * 255.0 + 0.5);
        }
    }
}

// Gives clear pixels beside the picture the mean colour of their coloured neighbours, one ring per
// pass, so that filtering at the edge does not mix in black. Alpha stays 0.
void Image::bleedIntoClear(int passes) {
    // Marks which pixels carry a colour; each pass only reads marks of the pass before.
    std::vector<uint8_t> coloured(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) coloured[static_cast<size_t>(y) * width_ + x] = pixel(x, y)[3] != 0;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<uint8_t> next = coloured;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (coloured[static_cast<size_t>(y) * width_ + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        if (!coloured[static_cast<size_t>(ny) * width_ + nx]) continue;
                        const uint8_t* p = pixel(nx, ny);
                        for (int c = 0; c < 3; ++c) sum[c] += p[c];
                        ++n;
                    }
                }
                if (n == 0) continue;
                uint8_t* d = pixel(x, y);
                // Adding n / 2 rounds to nearest: a sum of 301 over 2 pixels gives 151.
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
                next[static_cast<size_t>(y) * width_ + x] = 1;
            }
        }
        coloured.swap(next);
    }
}

// The colour is packed as 0xRRGGBBAA, so 0xFF000080 is red at alpha 128. Pixels are replaced, not
// blended.
void Image::fill(const PixelRect& r, uint32_t rgba) {
    for (int y = std::max(0, r.y); y < std::min(height_, r.y + r.height); ++y) {
        for (int x = std::max(0, r.x); x < std::min(width_, r.x + r.width); ++x) {
            uint8_t* d = pixel(x, y);
            d[0] = static_cast<uint8_t>(rgba >> 24);
            d[1] = static_cast<uint8_t>(rgba >> 16);
            d[2] = static_cast<uint8_t>(rgba >> 8);
            d[3] = static_cast<uint8_t>(rgba);
        }
    }
}

}  // namespace nestora::art
