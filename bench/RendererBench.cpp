// The cost of drawing through the painter against handing SDL one prepared geometry call:
// 1,000 rotated, translucent 70x76 quads of one atlas on a 768x1024 headless frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "vexel/platform/Window.h"

namespace {

constexpr int kQuads = 1000;
constexpr int kWidth = 768, kHeight = 1024;

struct Scene {
    std::unique_ptr<vexel::Window> window;
    std::shared_ptr<vexel::Texture> atlas;
    std::vector<std::shared_ptr<vexel::Texture>> regions;
    std::vector<vexel::Matrix> placements;
};

vexel::PixelBuffer atlasPixels() {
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

Scene& scene() {
    static Scene s = [] {
        Scene made;
        vexel::WindowOptions options;
        options.headless = true;
        options.width = options.designWidth = kWidth;
        options.height = options.designHeight = kHeight;
        std::string error;
        made.window = vexel::Window::create(options, &error);
        if (!made.window) return made;
        std::fprintf(stderr, "renderer: %s\n", made.window->rendererName().c_str());
        made.atlas = vexel::Texture::fromPixels(atlasPixels(), "atlas");
        for (int i = 0; i < kQuads; ++i) {
            const double rx = (i % 7) * 70, ry = ((i / 7) % 6) * 76;
            made.regions.push_back(vexel::Texture::fromRegion(made.atlas, {rx, ry, 70, 76}));
            const double x = (i * 37) % kWidth, y = (i * 53) % kHeight;
            made.placements.push_back(vexel::Matrix::translation(-35, -38)
                                          .then(vexel::Matrix::rotation(i * 0.1))
                                          .then(vexel::Matrix::translation(x, y)));
        }
        return made;
    }();
    return s;
}

// Waits until the GPU has really drawn the frame, so both paths are timed to completion.
void finish(SDL_Renderer* renderer) {
    SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void BM_PainterFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.window) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        s.window->renderFrame([&](vexel::Painter& p) {
            for (int i = 0; i < kQuads; ++i)
                p.drawRect(s.placements[i], {0, 0, 70, 76}, s.regions[i].get(), 0xFFFFFF, 0.8);
        });
        finish(s.window->sdlRenderer());
    }
    state.counters["drawCalls"] = s.window->lastFrameStats().drawCalls;
    state.counters["quads"] = s.window->lastFrameStats().quads;
}

void BM_BareGeometryFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.window) {
        state.SkipWithError("no renderer");
        return;
    }
    // The same quads, prepared once: what SDL costs with no painter in front of it.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color colour{255, 255, 255, 204};
    for (int i = 0; i < kQuads; ++i) {
        const vexel::Rect& r = s.regions[i]->region();
        const float u0 = float(r.x / 512), v0 = float(r.y / 512), u1 = float(r.right() / 512),
                    v1 = float(r.bottom() / 512);
        const vexel::Matrix& m = s.placements[i];
        const vexel::Point p[4] = {m.apply(0, 0), m.apply(70, 0), m.apply(0, 76), m.apply(70, 76)};
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        const int base = int(vertices.size());
        for (int k = 0; k < 4; ++k) vertices.push_back({{float(p[k].x), float(p[k].y)}, colour, uv[k]});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    SDL_Renderer* renderer = s.window->sdlRenderer();
    SDL_Texture* texture = s.window->painter().textureFor(*s.atlas->source());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        SDL_RenderPresent(renderer);
        finish(renderer);
    }
}

BENCHMARK(BM_PainterFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);
BENCHMARK(BM_BareGeometryFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
