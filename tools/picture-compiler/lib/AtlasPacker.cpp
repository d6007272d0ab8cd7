/*
 * Places pictures on one page by trying page sizes from small to large until stb_rect_pack fits
 * them all. `trimmed` turns a full picture into an input; `pack` sorts the inputs, runs the trials
 * and copies pixels only once a size has succeeded.
 */
#include "tools/picture-compiler/lib/AtlasPacker.h"

#include <algorithm>

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace nestora::art {
namespace {

std::vector<std::pair<int, int>> candidateSizes(int maxSize) {
    std::vector<std::pair<int, int>> sizes;
    // A limit of 64 gives 32x32, 64x32 and 64x64, in order of area once sorted; one that is no
    // power of two, such as 100, also ends at 64.
    for (int w = 32; w <= maxSize; w *= 2)
        for (int h = 32; h <= maxSize; h *= 2)
            if (h <= w && w <= h * 2) sizes.emplace_back(w, h);  // square or twice as wide
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = static_cast<long>(a.first) * a.second, ba = static_cast<long>(b.first) * b.second;
        return aa != ba ? aa < ba : a.first < b.first;
    });
    return sizes;
}

bool tryPack(std::vector<stbrp_rect>& rects, int width, int height, int padding) {
    // Each rectangle carries its padding on the right and bottom. The target grows by the same
    // amount, so padding may hang over the page edge and a picture 32 pixels wide still fits a
    // page of 32. One node per column lets stb work without rounding widths.
    std::vector<stbrp_node> nodes(static_cast<size_t>(width + padding));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width + padding, height + padding, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    for (auto& r : rects) r.was_packed = 0;
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

PackInput AtlasPacker::trimmed(std::string name, const Image& full) {
    PixelRect bounds = full.opaqueBounds();
    // A clear picture has no bounds, so it keeps one pixel; `min` holds the crop inside a picture
    // of no size.
    if (bounds.empty()) bounds = {0, 0, std::min(1, full.width()), std::min(1, full.height())};
    return PackInput{std::move(name), full.crop(bounds), bounds, full.width(), full.height()};
}

std::optional<PackedPage> AtlasPacker::pack(std::vector<PackInput> inputs, int maxSize, int padding) {
    // A fixed order keeps the layout from following the order the caller happened to use.
    std::sort(inputs.begin(), inputs.end(),
              [](const PackInput& a, const PackInput& b) { return a.name < b.name; });
    std::vector<stbrp_rect> rects(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = inputs[i].pixels.width() + padding;
        rects[i].h = inputs[i].pixels.height() + padding;
    }
    for (auto [w, h] : candidateSizes(maxSize)) {
        if (!tryPack(rects, w, h, padding)) continue;
        PackedPage page{Image(w, h), {}};
        for (const auto& r : rects) {
            // `id` leads from a packed rectangle back to its input. Sizes come from the pixels, as
            // r.w and r.h include padding.
            const PackInput& in = inputs[static_cast<size_t>(r.id)];
            page.image.copyFrom(in.pixels, r.x, r.y);
            page.regions.push_back({in.name,
                                    {r.x, r.y, in.pixels.width(), in.pixels.height()},
                                    in.trim,
                                    in.fullWidth,
                                    in.fullHeight});
        }
        std::sort(page.regions.begin(), page.regions.end(),
                  [](const PackedRegion& a, const PackedRegion& b) { return a.name < b.name; });
        return page;
    }
    return std::nullopt;
}

}  // namespace nestora::art
