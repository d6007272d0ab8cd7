#pragma once
// The limit of the renderer: the same quads prepared once and handed to SDL in one
// SDL_RenderGeometry call per frame. Shared by the benchmarks that compare against it.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "vexel/geom/Geometry.h"
#include "vexel/textures/Texture.h"

namespace bench {

/// A 512x512 opaque picture of colour gradients: the atlas the benchmark quads sample.
inline vexel::PixelBuffer atlasPixels() {
    vexel::PixelBuffer p(512, 512);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t* c = p.at(x, y);
            c[0] = uint8_t(x);
            c[1] = uint8_t(y);
            c[2] = uint8_t(x ^ y);
            c[3] = 255;
        }
    return p;
}

/// Waits until the GPU has really drawn the frame, so every path is timed to completion.
inline void finish(SDL_Renderer* renderer) {
    SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

/// One quad per region at its placement, w x h points, in one vertex list.
struct BareQuads {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

inline BareQuads bareQuads(const std::vector<std::shared_ptr<vexel::Texture>>& regions,
                           const std::vector<vexel::Matrix>& placements, double w, double h, uint8_t alpha) {
    BareQuads q;
    const SDL_Color colour{255, 255, 255, alpha};
    for (size_t i = 0; i < regions.size() && i < placements.size(); ++i) {
        const vexel::Rect& r = regions[i]->region();
        const double sw = regions[i]->source()->width(), sh = regions[i]->source()->height();
        const float u0 = float(r.x / sw), v0 = float(r.y / sh), u1 = float(r.right() / sw),
                    v1 = float(r.bottom() / sh);
        const vexel::Matrix& m = placements[i];
        const vexel::Point p[4] = {m.apply(0, 0), m.apply(w, 0), m.apply(0, h), m.apply(w, h)};
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        const int base = int(q.vertices.size());
        for (int k = 0; k < 4; ++k) q.vertices.push_back({{float(p[k].x), float(p[k].y)}, colour, uv[k]});
        q.indices.insert(q.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    return q;
}

/// Clears, draws the quads in one call, presents and waits, once per iteration.
inline void runBareFrames(benchmark::State& state, SDL_Renderer* renderer, SDL_Texture* texture,
                          const BareQuads& quads) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, quads.vertices.data(), int(quads.vertices.size()),
                           quads.indices.data(), int(quads.indices.size()));
        SDL_RenderPresent(renderer);
        finish(renderer);
    }
}

}  // namespace bench
