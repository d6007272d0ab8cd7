// The cost of drawing through the painter against handing SDL one prepared geometry call:
// 1,000 rotated, translucent 70x76 quads of one atlas on a 768x1024 headless frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BareGeometry.h"
#include "vexel/platform/Window.h"
#include "vexel/platform/sdl/SdlPainter.h"

namespace {

// Two ways of drawing the same picture are timed on one window, which is built on first use
// together with the atlas, the regions and the placements. BM_PainterFrame hands over the quads
// one by one in every frame, while BM_BareGeometryFrame turns them into one vertex list before its
// loop. Nothing moves between frames, so the difference lies in how the quads reach SDL. Both wait
// for the GPU in each iteration.
constexpr int kQuads = 1000;
constexpr int kWidth = 768, kHeight = 1024;

// A null window means that no renderer could be created, and the lists are then empty. The window
// is declared first and so destroyed last, after the textures. regions and placements are paired
// by index.
struct Scene {
    std::unique_ptr<vexel::Window> window;
    std::shared_ptr<vexel::Texture> atlas;
    std::vector<std::shared_ptr<vexel::Texture>> regions;
    std::vector<vexel::Matrix> placements;
};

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
        made.atlas = vexel::Texture::fromPixels(bench::atlasPixels(), "atlas");
        for (int i = 0; i < kQuads; ++i) {
            // The 42 cells repeat in order: quad 45 takes column 45 % 7 = 3 and row (45 / 7) % 6 =
            // 0, so its cell starts at (210, 0).
            const double rx = (i % 7) * 70, ry = ((i / 7) % 6) * 76;
            made.regions.push_back(vexel::Texture::fromRegion(made.atlas, {rx, ry, 70, 76}));
            const double x = (i * 37) % kWidth, y = (i * 53) % kHeight;
            // The order matters: the quad's centre (35, 38) is moved to the origin, the quad is
            // turned there, and the centre is then put at (x, y). Turning first would swing it
            // about its corner.
            made.placements.push_back(vexel::Matrix::translation(-35, -38)
                                          .then(vexel::Matrix::rotation(i * 0.1))
                                          .then(vexel::Matrix::translation(x, y)));
        }
        return made;
    }();
    return s;
}

using bench::finish;

void BM_PainterFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.window) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        // The regions are passed as raw pointers, which stay valid because the static scene owns
        // them.
        s.window->renderFrame([&](vexel::Painter& p) {
            for (int i = 0; i < kQuads; ++i)
                p.drawRect(s.placements[i], {0, 0, 70, 76}, s.regions[i].get(), 0xFFFFFF, 0.8);
        });
        // Placed inside the loop so that the GPU's share is timed, as it is in runBareFrames.
        finish(s.window->sdlRenderer());
    }
    // Read after the loop, so they describe the last frame alone.
    state.counters["drawCalls"] = s.window->lastFrameStats().drawCalls;
    state.counters["quads"] = s.window->lastFrameStats().quads;
}

// The alpha of 204 equals 0.8 * 255 and matches the 0.8 passed to drawRect; change one and the two
// benchmarks no longer blend alike.
void BM_BareGeometryFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.window) {
        state.SkipWithError("no renderer");
        return;
    }
    // The same quads, prepared once: what SDL costs with no painter in front of it.
    const bench::BareQuads quads = bench::bareQuads(s.regions, s.placements, 70, 76, 204);
    // The painter supplies the SDL texture once, before timing starts, and has no part in the
    // loop.
    SDL_Texture* texture = s.window->painter().textureFor(*s.atlas->source());
    bench::runBareFrames(state, s.window->sdlRenderer(), texture, quads);
}

// Seven repetitions of at least a second each, with only the aggregates printed, so that one
// disturbed run does not pass for the result.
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
