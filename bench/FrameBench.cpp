// A whole frame of the engine: update (300 running tweens over 1,000 atlas images, 70x76,
// turned and translucent, and 40 bitmap-font labels on a 768x1024 stage) plus drawing on the
// headless GL renderer;
// the same frame without drawing; and, in the same run, the bare single-call geometry
// loop of the same quads, the limit of this renderer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BareGeometry.h"
#include "vexel/animation/Animator.h"
#include "vexel/app/Engine.h"
#include "vexel/demo/DemoScene.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/TextLabel.h"
#include "vexel/platform/sdl/SdlPainter.h"
#include "vexel/runtime/Clock.h"
#include "vexel/textures/TextureAtlas.h"

namespace {

// One scene, built on first use and kept until the process ends, serves all three benchmarks.
// BM_FullFrame and BM_UpdateOnly advance the same stage, so each goes on from the tween positions
// the previous one left. BM_BareGeometryFrame never touches the stage: it draws from the regions
// and matrices recorded while the scene was built. Each benchmark first checks the engine pointer,
// which is null when no renderer could be created.
constexpr int kImages = 1000;
constexpr int kTweens = 300;
constexpr int kLabels = 40;
constexpr int kWidth = 768, kHeight = 1024;
constexpr double kFrameMs = 1000.0 / 30;

// regions[i] and placements[i] belong to image i and must stay the same length and order, since
// bareQuads pairs them by index. The engine is declared first and so destroyed last, after the
// atlas and the textures.
struct Scene {
    std::unique_ptr<vexel::Engine> engine;
    std::shared_ptr<vexel::TextureAtlas> atlas;
    std::vector<std::shared_ptr<vexel::Texture>> regions;
    std::vector<vexel::Matrix> placements;
    bool labels = false;
};

Scene& scene() {
    static Scene s = [] {
        Scene made;
        // Set before the engine is created, so that the engine does not start under another clock.
        vexel::setClock(std::make_shared<vexel::VirtualClock>());
        vexel::EngineOptions options;
        options.window.headless = true;
        options.window.width = options.window.designWidth = kWidth;
        options.window.height = options.window.designHeight = kHeight;
        // The benchmarks call render() themselves, which lets BM_UpdateOnly leave drawing out.
        options.renderEveryFrame = false;
        std::string error;
        made.engine = vexel::Engine::create(options, &error);
        // The half-made scene is kept by the static, so creation is not tried again and later
        // benchmarks see the same null engine.
        if (!made.engine) return made;
        std::fprintf(stderr, "renderer: %s\n", made.engine->window().rendererName().c_str());
        made.atlas =
            std::make_shared<vexel::TextureAtlas>(vexel::Texture::fromPixels(bench::atlasPixels(), "atlas"));
        // Seven columns by six rows of 70x76 cells: cell_41 starts at (420, 380) and ends at (490,
        // 456), inside the 512x512 picture.
        for (int i = 0; i < 42; ++i)
            made.atlas->addRegion("cell_" + std::to_string(i),
                                  {double(i % 7) * 70, double(i / 7) * 76, 70, 76});
        auto& stage = *made.engine->stage();
        for (int i = 0; i < kImages; ++i) {
            auto image =
                std::make_shared<vexel::ImageNode>(made.atlas->getTexture("cell_" + std::to_string(i % 42)));
            // Half of 70 and half of 76: the image turns about its centre, and its position is
            // where that centre lies.
            image->setPivotX(35);
            image->setPivotY(38);
            // The strides 37 and 53 wrap at the stage size and scatter the images: number 21 gets
            // x = 777 % 768 = 9 and y = 1113 % 1024 = 89.
            image->setPosition((i * 37) % kWidth, (i * 53) % kHeight);
            image->setRotation(i * 0.1);
            image->setAlpha(0.8);
            stage.addChild(image);
            made.regions.push_back(image->texture());
            // Taken after pivot, position and rotation are set and before any tween has run, so
            // the bare loop draws the starting pose.
            made.placements.push_back(image->transformationMatrix());
            // The first 300 images turn by 6.28, nearly a full circle, in 2000 ms, or 60 frames of
            // this benchmark.
            if (i < kTweens)
                vexel::Animator::shared()
                    .tween(image, 2000)
                    ->animate("rotation", i * 0.1 + 6.28)
                    .setRepeatCount(0)
                    .setReverse(true);
        }
        // The labels use a built font of the asset tree next to the program's folder.
        char* base = SDL_GetBasePath();
        // SDL's base path ends in a separator, so the first parent_path only strips that and the
        // second climbs one folder: "/b/bench/" becomes "/b/bench", then "/b", then "/b/assets".
        // The path copies the text, so base can be freed right after; it may be null, which gives
        // an empty path.
        const std::filesystem::path assets =
            base ? std::filesystem::path(base).parent_path().parent_path() / "assets"
                 : std::filesystem::path();
        SDL_free(base);
        made.labels = vexel::DemoScene::loadBuiltFont(assets, "sansus2");
        if (!made.labels)
            std::fprintf(stderr, "no built font under %s: the labels are left out\n", assets.c_str());
        // Two columns of twenty: label 39 sits at (400, 960) and, being 300x40, ends inside the
        // stage.
        for (int i = 0; made.labels && i < kLabels; ++i) {
            auto label = std::make_shared<vexel::TextLabel>(300, 40, "Label " + std::to_string(i) + ": Птицы",
                                                            "sansus2", 24, 0xFFFFFF);
            label->setPosition((i % 2) * 380 + 20, (i / 2) * 50 + 10);
            stage.addChild(label);
        }
        return made;
    }();
    return s;
}

void BM_FullFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.engine) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        s.engine->stage()->advanceTime(kFrameMs);
        s.engine->render();
        // Waits as runBareFrames does, so both loops include the GPU's work and can be compared.
        bench::finish(s.engine->window().sdlRenderer());
    }
    // These are the figures of the last frame, not averages over the run.
    state.counters["drawCalls"] = s.engine->window().lastFrameStats().drawCalls;
    state.counters["quads"] = s.engine->window().lastFrameStats().quads;
    state.counters["labels"] = s.labels ? kLabels : 0;
}

void BM_UpdateOnly(benchmark::State& state) {
    Scene& s = scene();
    if (!s.engine) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) s.engine->stage()->advanceTime(kFrameMs);
    state.counters["tweens"] = vexel::Animator::shared().size();
}

void BM_BareGeometryFrame(benchmark::State& state) {
    Scene& s = scene();
    if (!s.engine) {
        state.SkipWithError("no renderer");
        return;
    }
    // 204 is 0.8 * 255, the alpha of the scene's images. The labels are not among these quads.
    const bench::BareQuads quads = bench::bareQuads(s.regions, s.placements, 70, 76, 204);
    // Fetched once, ahead of the loop, so that no painter work falls into the bare timing.
    SDL_Texture* texture = s.engine->window().painter().textureFor(*s.atlas->texture()->source());
    bench::runBareFrames(state, s.engine->window().sdlRenderer(), texture, quads);
}

BENCHMARK(BM_FullFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);
BENCHMARK(BM_UpdateOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->MinTime(0.5);
BENCHMARK(BM_BareGeometryFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
