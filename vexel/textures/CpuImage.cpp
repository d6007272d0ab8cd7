/*
 * Fills an RGBA picture and cuts soft-edged holes into its alpha. Both erase methods describe
 * their shape as a bounding box and an inside test and hand them to eraseShape. That samples the
 * test into a coverage mask, runs boxBlur over it and lowers the alpha of the pixels under it. The
 * colour channels change only in fill, which also resets the alpha and so must come before the
 * erasing.
 */
#include "vexel/textures/CpuImage.h"

#include <algorithm>
#include <cmath>

namespace vexel {

namespace {

// Supersamples per pixel side: the shape's own edge is smooth before the blur widens it.
constexpr int SAMPLES = 4;

// Builds weights that sum to 1 for a box centred on a pixel, with end pixels counted by the part
// the box covers. An amount of 4 reaches 2 pixels each way with raw weights 0.5, 1, 1, 1, 0.5,
// which divided by 4 become 0.125, 0.25, 0.25, 0.25, 0.125. An amount of 1 or less gives a single
// weight of 1, which leaves values as they are.
std::vector<float> boxKernel(double amount) {
    if (amount <= 1.0) return {1.0f};
    const double half = amount / 2;
    const int reach = static_cast<int>(std::ceil(half - 0.5));
    std::vector<float> kernel(static_cast<size_t>(2 * reach + 1));
    double sum = 0;
    for (int d = -reach; d <= reach; ++d) {
        const double w = std::clamp(half + 0.5 - std::abs(d), 0.0, 1.0);
        kernel[static_cast<size_t>(d + reach)] = static_cast<float>(w);
        sum += w;
    }
    for (auto& w : kernel) w = static_cast<float>(w / sum);
    return kernel;
}

// One pass of a kernel along a line of `count` values `stride` apart; outside counts as 0.
void blurLine(float* line, int count, int stride, const std::vector<float>& kernel, std::vector<float>& tmp) {
    const int reach = static_cast<int>(kernel.size() / 2);
    // Results are gathered in tmp first, since writing into the line at once would feed blurred
    // values into the sums of later pixels.
    tmp.assign(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float acc = 0;
        for (int d = -reach; d <= reach; ++d) {
            const int j = i + d;
            if (j >= 0 && j < count) acc += line[static_cast<ptrdiff_t>(j) * stride] * kernel[d + reach];
        }
        tmp[static_cast<size_t>(i)] = acc;
    }
    for (int i = 0; i < count; ++i) line[static_cast<ptrdiff_t>(i) * stride] = tmp[static_cast<size_t>(i)];
}

}  // namespace

// Negative sizes become 0, and the picture is then empty: fill has nothing to loop over and
// eraseShape returns at once.
CpuImage::CpuImage(int width, int height) : pixels_(std::max(0, width), std::max(0, height)) {}

void CpuImage::fill(uint32_t rgb, double alpha) {
    const auto a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    for (int y = 0; y < pixels_.height; ++y)
        for (int x = 0; x < pixels_.width; ++x) {
            uint8_t* p = pixels_.at(x, y);
            p[0] = static_cast<uint8_t>(rgb >> 16);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb);
            p[3] = a;
        }
}

void CpuImage::boxBlur(std::vector<float>& mask, int width, int height, double amountX, double amountY,
                       int passes) {
    // A mask shorter than width * height is left untouched, as the passes index it without further
    // checks.
    if (width <= 0 || height <= 0 || mask.size() < static_cast<size_t>(width) * height) return;
    const auto kx = boxKernel(amountX);
    const auto ky = boxKernel(amountY);
    std::vector<float> tmp;
    // Repeating a box blur brings it close to a Gaussian, with a smoother falloff than one pass
    // gives. A kernel of one weight would change nothing, so that axis is skipped.
    for (int pass = 0; pass < passes; ++pass) {
        if (kx.size() > 1)
            for (int y = 0; y < height; ++y)
                blurLine(&mask[static_cast<size_t>(y) * width], width, 1, kx, tmp);
        if (ky.size() > 1)
            for (int x = 0; x < width; ++x) blurLine(&mask[static_cast<size_t>(x)], height, width, ky, tmp);
    }
}

template <class Inside>
void CpuImage::eraseShape(double left, double top, double right, double bottom, double blur, Inside inside) {
    const int w = pixels_.width;
    const int h = pixels_.height;
    if (w == 0 || h == 0) return;
    // Only the shape's box and the blur's reach around it are touched. The mask is not cut at
    // the image's border, so a hole there blurs as it would inside.
    const int margin = static_cast<int>(std::ceil(blur)) * BLUR_PASSES + 1;
    // The box may start at negative coordinates, and mask cell (0, 0) stands for image pixel (x0,
    // y0). With left 10, right 30 and blur 4 the margin is 13, so x0 is -3, x1 is 43 and the mask
    // is 46 wide.
    const int x0 = static_cast<int>(std::floor(left)) - margin;
    const int y0 = static_cast<int>(std::floor(top)) - margin;
    const int x1 = static_cast<int>(std::ceil(right)) + margin;
    const int y1 = static_cast<int>(std::ceil(bottom)) + margin;
    if (x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h) return;
    const int bw = x1 - x0;
    const int bh = y1 - y0;
    // A shape far larger than the image cannot matter beyond it: keep the mask bounded.
    if (static_cast<long long>(bw) * bh > 16LL * (w + 2 * margin) * (h + 2 * margin)) return;
    std::vector<float> mask(static_cast<size_t>(bw) * bh, 0.0f);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            // Counts how many of the 16 sample points, at offsets 0.125, 0.375, 0.625 and 0.875 on
            // each axis, lie in the shape. A pixel half covered by a straight upright edge gets 8
            // / 16 = 0.5.
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx)
                    if (inside(x0 + x + (sx + 0.5) / SAMPLES, y0 + y + (sy + 0.5) / SAMPLES)) ++hits;
            mask[static_cast<size_t>(y) * bw + x] = static_cast<float>(hits) / (SAMPLES * SAMPLES);
        }
    boxBlur(mask, bw, bh, blur, blur, BLUR_PASSES);
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const float m = std::clamp(mask[static_cast<size_t>(y - y0) * bw + (x - x0)], 0.0f, 1.0f);
            uint8_t* p = pixels_.at(x, y);
            // Scales the alpha already there, so overlapping holes add up: with coverage 0.5, 255
            // becomes 128 and a second erase makes it 64.
            p[3] = static_cast<uint8_t>(std::lround(p[3] * (1.0f - m)));
        }
}

void CpuImage::eraseRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH,
                              double blur) {
    if (w <= 0 || h <= 0) return;
    // Halves the whole ellipse widths into radii and caps them at half the side, so opposite
    // corners cannot overlap. A 100 x 20 rectangle with 40 x 40 ellipses gets radii 20 and 10.
    const double rx = std::clamp(ellipseW / 2, 0.0, w / 2);
    const double ry = std::clamp(ellipseH / 2, 0.0, h / 2);
    eraseShape(x, y, x + w, y + h, blur, [=](double px, double py) {
        if (px < x || px > x + w || py < y || py > y + h) return false;
        // Distance into the nearest corner's ellipse, where the point lies in a corner box.
        const double cx = px < x + rx ? x + rx : (px > x + w - rx ? x + w - rx : px);
        const double cy = py < y + ry ? y + ry : (py > y + h - ry ? y + h - ry : py);
        // Outside the corner boxes at least one coordinate equals its own centre, and the point is
        // inside. Returning here for a zero radius also keeps the divisions below from dividing by
        // 0.
        if (cx == px || cy == py || rx == 0 || ry == 0) return true;
        const double dx = (px - cx) / rx;
        const double dy = (py - cy) / ry;
        // With radii of 10 and the rectangle at (0, 0), point (2, 2) gives 0.64 + 0.64 = 1.28 and
        // is outside, while (4, 4) gives 0.72 and is inside.
        return dx * dx + dy * dy <= 1.0;
    });
}

void CpuImage::eraseCircle(double cx, double cy, double radius, double blur) {
    if (radius <= 0) return;
    const double r2 = radius * radius;
    eraseShape(cx - radius, cy - radius, cx + radius, cy + radius, blur,
               [=](double px, double py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r2; });
}

std::shared_ptr<Texture> CpuImage::upload(const std::string& name, double scale) const {
    return Texture::fromPixels(pixels_, name, scale);
}

}  // namespace vexel
