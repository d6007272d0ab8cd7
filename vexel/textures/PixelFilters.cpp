/*
 * Filters RGBA pixels on the CPU, in place except for silhouette, which builds a new buffer. Both
 * blurs take one path: premultiplied makes alpha-weighted floats, convolve runs along x and then
 * y, and storeStraight divides the alpha out again, so rounding to bytes happens once at the end.
 * silhouette sends its tinted alpha through gaussianBlur.
 */
#include "vexel/textures/PixelFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexel {

namespace {

// The three weights sum to 1, which is what lets saturation leave greys unchanged.
constexpr double kWr = 0.212671, kWg = 0.71516, kWb = 0.072169;

uint8_t clampByte(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

// Premultiplied float channels of a buffer, for filters that average neighbours.
std::vector<float> premultiplied(const PixelBuffer& p) {
    std::vector<float> out(p.rgba.size());
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        // Only the colours are scaled; alpha keeps its 0 to 255 range. Red 200 at alpha 128
        // becomes about 100.4.
        float a = p.rgba[i + 3] / 255.0f;
        out[i] = p.rgba[i] * a;
        out[i + 1] = p.rgba[i + 1] * a;
        out[i + 2] = p.rgba[i + 2] * a;
        out[i + 3] = p.rgba[i + 3];
    }
    return out;
}

// Undoes premultiplied; src must hold as many values as p has bytes.
void storeStraight(const std::vector<float>& src, PixelBuffer& p) {
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        float a = src[i + 3];
        uint8_t alpha = clampByte(a);
        p.rgba[i + 3] = alpha;
        // Alpha below 0.5 rounds to zero, and leaving here also avoids dividing by a zero alpha.
        if (alpha == 0) {
            p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 0;
            continue;
        }
        // Divides by the float alpha, not the rounded byte, because the colours were averaged with
        // that same weight.
        float k = 255.0f / a;
        p.rgba[i] = clampByte(src[i] * k);
        p.rgba[i + 1] = clampByte(src[i + 1] * k);
        p.rgba[i + 2] = clampByte(src[i + 2] * k);
    }
}

// One pass of a symmetric kernel (weights[0] is the centre) along x (step 1) or y.
void convolve(std::vector<float>& data, int width, int height, const std::vector<float>& weights,
              bool alongX) {
    const int reach = static_cast<int>(weights.size()) - 1;
    if (reach <= 0) return;
    // A second buffer is needed because later pixels on the line still read their neighbours'
    // unfiltered values.
    std::vector<float> out(data.size(), 0.0f);
    const int lines = alongX ? height : width;
    const int length = alongX ? width : height;
    for (int line = 0; line < lines; ++line) {
        for (int pos = 0; pos < length; ++pos) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -reach; k <= reach; ++k) {
                int q = pos + k;
                // Neighbours past the border count as transparent and the weights are not
                // rescaled: at radius 1 the end pixel of an opaque line keeps 2/3 of its alpha,
                // 170.
                if (q < 0 || q >= length) continue;
                int x = alongX ? q : line, y = alongX ? line : q;
                const float* px = &data[(static_cast<size_t>(y) * width + x) * 4];
                float w = weights[static_cast<size_t>(std::abs(k))];
                for (int c = 0; c < 4; ++c) acc[c] += px[c] * w;
            }
            int x = alongX ? pos : line, y = alongX ? line : pos;
            float* dst = &out[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) dst[c] = acc[c];
        }
    }
    data.swap(out);
}

// Holds the centre and one side only: radius 1 gives {1/3, 1/3}, which convolve mirrors into three
// equal weights. Radius 0 gives a single 1, which convolve skips.
std::vector<float> boxWeights(int radius) {
    radius = std::max(0, radius);
    return std::vector<float>(static_cast<size_t>(radius) + 1, 1.0f / static_cast<float>(2 * radius + 1));
}

std::vector<float> gaussianWeights(double radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    if (reach <= 0) return {1.0f};
    const double sigma = radius / 2.0;
    std::vector<double> w(static_cast<size_t>(reach) + 1);
    double sum = 0;
    for (int i = 0; i <= reach; ++i) {
        w[static_cast<size_t>(i)] = std::exp(-(i * i) / (2 * sigma * sigma));
        // Off-centre weights are used on both sides, so they count twice. Radius 2 has sigma 1 and
        // raw weights 1, 0.607 and 0.135; dividing by their sum 2.484 gives about 0.403, 0.244 and
        // 0.054.
        sum += (i == 0 ? 1 : 2) * w[static_cast<size_t>(i)];
    }
    std::vector<float> out(w.size());
    for (size_t i = 0; i < w.size(); ++i) out[i] = static_cast<float>(w[i] / sum);
    return out;
}

}  // namespace

ColorMatrix ColorMatrix::brightness(double offset) {
    ColorMatrix c;
    c.m[4] = c.m[9] = c.m[14] = offset;
    return c;
}

ColorMatrix ColorMatrix::contrast(double gain) {
    ColorMatrix c;
    // This offset holds 128 still: gain 2 gives -128, so 100 becomes 72 and 200 reaches 272,
    // clamped when applied.
    const double o = 128 * (1 - gain);
    c.m[0] = c.m[6] = c.m[12] = gain;
    c.m[4] = c.m[9] = c.m[14] = o;
    return c;
}

ColorMatrix ColorMatrix::saturation(double amount) {
    // At amount 0.5 pure red (255, 0, 0) becomes about (155, 27, 27).
    const double i = 1 - amount;
    ColorMatrix c;
    c.m = {i * kWr + amount,
           i * kWg,
           i * kWb,
           0,
           0,  //
           i * kWr,
           i * kWg + amount,
           i * kWb,
           0,
           0,  //
           i * kWr,
           i * kWg,
           i * kWb + amount,
           0,
           0,  //
           0,
           0,
           0,
           1,
           0};
    return c;
}

ColorMatrix ColorMatrix::then(const ColorMatrix& next) const {
    // Treat both as 5x5 matrices with an implicit last row 0 0 0 0 1: result = next * this.
    ColorMatrix out;
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 5; ++col) {
            double v = 0;
            for (int k = 0; k < 4; ++k)
                v += next.m[static_cast<size_t>(r * 5 + k)] * m[static_cast<size_t>(k * 5 + col)];
            // brightness(10).then(contrast(2)) gets the offset 2 * 10 - 128 = -108, so 100 becomes
            // 92; the other order gives 82. Nothing is clamped between the two steps.
            if (col == 4) v += next.m[static_cast<size_t>(r * 5 + 4)];
            out.m[static_cast<size_t>(r * 5 + col)] = v;
        }
    }
    return out;
}

void applyColorMatrix(PixelBuffer& pixels, const ColorMatrix& matrix) {
    const auto& m = matrix.m;
    for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        // Copied first, because each row needs the original channels while the loop overwrites the
        // pixel.
        const double r = pixels.rgba[i], g = pixels.rgba[i + 1], b = pixels.rgba[i + 2],
                     a = pixels.rgba[i + 3];
        for (size_t row = 0; row < 4; ++row) {
            const double* k = &m[row * 5];
            pixels.rgba[i + row] = clampByte(k[0] * r + k[1] * g + k[2] * b + k[3] * a + k[4]);
        }
    }
}

void boxBlur(PixelBuffer& pixels, int radiusX, int radiusY, int passes) {
    if (pixels.empty() || (radiusX <= 0 && radiusY <= 0) || passes <= 0) return;
    auto data = premultiplied(pixels);
    const auto wx = boxWeights(radiusX), wy = boxWeights(radiusY);
    for (int p = 0; p < passes; ++p) {
        // A radius of 0 or less leaves its axis untouched.
        convolve(data, pixels.width, pixels.height, wx, true);
        convolve(data, pixels.width, pixels.height, wy, false);
    }
    storeStraight(data, pixels);
}

void gaussianBlur(PixelBuffer& pixels, double radius) {
    // Written as a negation so that a NaN radius is turned away too.
    if (pixels.empty() || !(radius > 0)) return;
    auto data = premultiplied(pixels);
    const auto w = gaussianWeights(radius);
    convolve(data, pixels.width, pixels.height, w, true);
    convolve(data, pixels.width, pixels.height, w, false);
    storeStraight(data, pixels);
}

PixelBuffer silhouette(const PixelBuffer& source, uint32_t rgb, double alpha, double blurRadius,
                       double strength, int margin) {
    margin = std::max(0, margin);
    PixelBuffer out(source.width + 2 * margin, source.height + 2 * margin);
    const auto r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8),
               b = static_cast<uint8_t>(rgb);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint8_t* px = out.at(x, y);
            px[0] = r;
            px[1] = g;
            px[2] = b;
            // Pixels in the margin map outside the source and keep the alpha 0 they were created
            // with.
            int sx = x - margin, sy = y - margin;
            if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height) {
                px[3] = clampByte(source.at(sx, sy)[3] * alpha);
            }
        }
    }
    gaussianBlur(out, blurRadius);
    // The blur left colours of fully transparent pixels at zero; put the colour back.
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = r;
        out.rgba[i + 1] = g;
        out.rgba[i + 2] = b;
        // Strength acts on the blurred alpha: 100 at strength 2 becomes 200, 150 stops at 255, and
        // a negative strength counts as 0.
        out.rgba[i + 3] = clampByte(out.rgba[i + 3] * std::max(0.0, strength));
    }
    return out;
}

void drawOver(PixelBuffer& base, const PixelBuffer& top, int x, int y) {
    for (int ty = 0; ty < top.height; ++ty) {
        const int by = y + ty;
        if (by < 0 || by >= base.height) continue;
        for (int tx = 0; tx < top.width; ++tx) {
            const int bx = x + tx;
            if (bx < 0 || bx >= base.width) continue;
            const uint8_t* s = top.at(tx, ty);
            // Skipping transparent pixels also keeps oa above zero for the division below.
            if (s[3] == 0) continue;
            uint8_t* d = base.at(bx, by);
            const double sa = s[3] / 255.0, da = d[3] / 255.0;
            const double oa = sa + da * (1 - sa);
            // Red at alpha 128 over opaque blue gives (128, 0, 127).
            for (int c = 0; c < 3; ++c) d[c] = clampByte((s[c] * sa + d[c] * da * (1 - sa)) / oa);
            d[3] = clampByte(oa * 255);
        }
    }
}

}  // namespace vexel
