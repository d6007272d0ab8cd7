// Cost of one display frame without drawing: a stage of 1,000 images, 300 of them tweened.

#include <benchmark/benchmark.h>

#include <memory>

#include "vexel/animation/Animator.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"

namespace {

using namespace vexel;

constexpr int Groups = 20;
constexpr int ImagesPerGroup = 50;
constexpr int Tweened = 300;

std::shared_ptr<Stage> buildScene(const std::shared_ptr<Texture>& texture) {
    auto stage = std::make_shared<Stage>();
    int made = 0;
    for (int g = 0; g < Groups; ++g) {
        auto group = std::make_shared<DisplayGroup>();
        group->setPosition(g * 30.0, g * 40.0);
        for (int i = 0; i < ImagesPerGroup; ++i, ++made) {
            auto image = std::make_shared<ImageNode>(texture);
            image->setPosition(i * 12.0, i * 7.0);
            group->addChild(image);
            if (made % (Groups * ImagesPerGroup / Tweened) == 0 &&
                made / (Groups * ImagesPerGroup / Tweened) < Tweened) {
                Animator::shared()
                    .tween(image, 1000 + i * 10, Transition::EaseInOutCubic)
                    ->animate("x", image->x() + 100)
                    .animate("alpha", 0.2)
                    .setRepeatCount(0)
                    .setReverse(true);
            }
        }
        stage->addChild(group);
    }
    return stage;
}

void BM_BuildTree(benchmark::State& state) {
    auto texture = Texture::fromPixels(PixelBuffer(16, 16), "cell");
    for (auto _ : state) {
        Animator::resetShared();
        auto stage = buildScene(texture);
        benchmark::DoNotOptimize(stage.get());
    }
    Animator::resetShared();
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

void BM_AdvanceFrame(benchmark::State& state) {
    Animator::resetShared();
    auto texture = Texture::fromPixels(PixelBuffer(16, 16), "cell");
    auto stage = buildScene(texture);
    if (Animator::shared().size() != Tweened)
        state.SkipWithError("the scene does not run the planned tweens");
    for (auto _ : state) {
        stage->advanceTime(1000.0 / 30);
        benchmark::ClobberMemory();
    }
    Animator::resetShared();
}
BENCHMARK(BM_AdvanceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
