#pragma once
// Comparing the client's screenshots: how much of one picture differs from another, or was
// drawn brighter over it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {

/// The share of pixels in rows [top, bottom) for which `counts(pixel of a, pixel of b)` holds
/// (RGB bytes); 1 when the pictures cannot be compared.
template <class Counts>
double shareOfPixels(const std::filesystem::path& a, const std::filesystem::path& b, int top, int bottom,
                     Counts counts) {
    auto p = vexel::ImageDecoder::decodeFile(a);
    auto q = vexel::ImageDecoder::decodeFile(b);
    if (!p || !q || p->width != q->width || p->height != q->height) return 1;
    if (bottom < 0) bottom = p->height;
    long counted = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p->width; ++x, ++all) counted += counts(p->at(x, y), q->at(x, y));
    return all ? static_cast<double>(counted) / static_cast<double>(all) : 1;
}

/// The share of pixels that differ clearly between two pictures of one size, in rows
/// [top, bottom); 1 when they cannot be compared.
inline double differing(const std::filesystem::path& a, const std::filesystem::path& b, int top = 0,
                        int bottom = -1) {
    return shareOfPixels(a, b, top, bottom, [](const uint8_t* u, const uint8_t* v) {
        return std::abs(u[0] - v[0]) + std::abs(u[1] - v[1]) + std::abs(u[2] - v[2]) > 24;
    });
}

/// The share of pixels in rows [top, bottom) that `over` shows clearly brighter than `under`:
/// a dialog's dim only darkens what lies beneath it, so what is brighter was drawn over it.
/// 1 when the pictures cannot be compared.
inline double brightened(const std::filesystem::path& under, const std::filesystem::path& over, int top = 0,
                         int bottom = -1) {
    return shareOfPixels(under, over, top, bottom, [](const uint8_t* u, const uint8_t* v) {
        return (v[0] + v[1] + v[2]) - (u[0] + u[1] + u[2]) > 120;
    });
}

}  // namespace nestora::test
