// Cost of one display frame without drawing: a stage of 1,000 images, 300 of them tweened;
// and a frame of 40 bitmap-font labels, static or changing their text every frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vexel/animation/Animator.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"
#include "vexel/display/TextLabel.h"

namespace {

using namespace vexel;

// Three costs are timed here: building the tree, advancing it by one frame, and walking it with a
// painter that only counts. buildScene serves the first two and registers its tweens with the
// shared Animator, so both benchmarks reset that animator before building and again after their
// loop. labelScene fills the global FontRegistry in the same way, and labelFrames empties it at
// the end. The two label benchmarks run the same loop and differ only in whether the texts change;
// their counters are totals over the run divided by the iterations.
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
            // Integer division gives a step of 20 * 50 / 300 = 3, so images 0, 3, 6 and so on up
            // to 897 are tweened. Image 900 gives 900 / 3 = 300 and fails the second test, without
            // which 334 images would qualify. Tweened must stay between 1 and 1,000: above that
            // the step becomes 0 and the modulo divides by zero.
            if (made % (Groups * ImagesPerGroup / Tweened) == 0 &&
                made / (Groups * ImagesPerGroup / Tweened) < Tweened) {
                // The duration grows with the column, from 1000 for i = 0 to 1490 for i = 49, so
                // the tweens of a group do not run in step.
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
        // The reset is part of the timed work, and so is releasing the stage at the end of each
        // pass.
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
    // An error set before the loop makes it run no iterations, so a scene with the wrong load
    // yields no timing.
    if (Animator::shared().size() != Tweened)
        state.SkipWithError("the scene does not run the planned tweens");
    for (auto _ : state) {
        stage->advanceTime(1000.0 / 30);
        benchmark::ClobberMemory();
    }
    Animator::resetShared();
}
BENCHMARK(BM_AdvanceFrame)->Unit(benchmark::kMicrosecond);

// Counts what a frame would send to the GPU, so the drawing walk is not optimised away.
class CountingPainter : public Painter {
public:
    // Runs on over all frames; labelFrames divides it by the iterations. Triangles are not
    // counted.
    int64_t rects = 0;
    void drawRect(const Matrix&, const Rect&, const Texture*, uint32_t, double, BlendMode) override {
        ++rects;
    }
    void drawTriangles(const std::vector<PaintVertex>&, const std::vector<int>&, const TextureSource*,
                       BlendMode) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

constexpr int Labels = 40;

// Digits and a space, 12 x 16 cells of one page: enough for score counters.
std::shared_ptr<BitmapFont> digitFont() {
    // Ten cells of 12 pixels take 120 of the 128: digit 9 covers x 108 to 120.
    auto page = Texture::fromPixels(PixelBuffer(128, 16), "digits");
    auto font = std::make_shared<BitmapFont>("Digits", 16, 18, 14);
    for (int d = 0; d < 10; ++d) {
        BitmapGlyph g;
        g.id = static_cast<char32_t>(U'0' + d);
        g.width = 12;
        g.height = 16;
        g.xAdvance = 12;
        g.texture = Texture::fromRegion(page, Rect{d * 12.0, 0, 12, 16});
        font->addGlyph(g);
    }
    // The space has no texture, only an advance of 6, so "1 234 567" measures 7 * 12 + 2 * 6 = 96
    // at the font's own size.
    BitmapGlyph space;
    space.id = U' ';
    space.xAdvance = 6;
    font->addGlyph(space);
    return font;
}

// Appends to the caller's list, which keeps typed pointers for changing texts and reading layout
// counts; the stage holds the same labels.
std::shared_ptr<Stage> labelScene(std::vector<std::shared_ptr<TextLabel>>& labels) {
    FontRegistry::reset();
    FontRegistry::registerFont("digits", digitFont());
    auto stage = std::make_shared<Stage>();
    for (int i = 0; i < Labels; ++i) {
        auto label = std::make_shared<TextLabel>(200, 40, "1 234 567", "digits");
        label->setAutoScale(true);
        // Four columns and ten rows: label 39 lands at (570, 900).
        label->setPosition((i % 4) * 190.0, (i / 4) * 100.0);
        stage->addChild(label);
        labels.push_back(label);
    }
    return stage;
}

// Only render is called, the stage is never advanced, so any layout work done while rendering is
// part of the timed frame.
void labelFrames(benchmark::State& state, bool changing) {
    std::vector<std::shared_ptr<TextLabel>> labels;
    auto stage = labelScene(labels);
    CountingPainter painter;
    int frame = 0;
    for (auto _ : state) {
        if (changing) {
            ++frame;
            // Each label's number rises by 7 per frame, so its text differs from the one before:
            // label 0 shows 1000007, then 1000014. Making the strings is timed too.
            for (size_t i = 0; i < labels.size(); ++i)
                labels[i]->setText(std::to_string(1000000 + frame * 7 + i));
        }
        stage->render(painter);
    }
    benchmark::DoNotOptimize(painter.rects);
    // layoutPasses is read once, after the loop. 40 passes over 1,000 frames would show as 0.04
    // layouts per frame.
    uint64_t passes = 0;
    for (auto& l : labels) passes += l->layoutPasses();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["layouts/frame"] = static_cast<double>(passes) / frames;
    state.counters["glyphs/frame"] = static_cast<double>(painter.rects) / frames;
    FontRegistry::reset();
}

void BM_LabelsStatic(benchmark::State& state) {
    labelFrames(state, false);
}
BENCHMARK(BM_LabelsStatic)->Unit(benchmark::kMicrosecond);

void BM_LabelsChangingText(benchmark::State& state) {
    labelFrames(state, true);
}
BENCHMARK(BM_LabelsChangingText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
