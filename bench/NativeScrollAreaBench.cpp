// How long the log window's text area takes to show a full log (a million characters) and to
// draw a frame of it afterwards, with the real vector fonts.

#include <benchmark/benchmark.h>

#include <string>

#include "vexel/display/Painter.h"
#include "vexel/native/NativeScrollArea.h"
#include "vexel/native/NativeTextField.h"
#include "vexel/text/VectorText.h"

namespace {

// Drawing calls end in a painter that discards them, so the times cover the text widgets' own work
// and no GPU. OpenFullLog makes a new area in each pass, while DrawScrolledFrame and TypeIntoField
// keep one object and measure repeated frames. Each benchmark resets the shared VectorText after
// its loop, so the next does not inherit its state.
class NullPainter final : public vexel::Painter {
public:
    void drawRect(const vexel::Matrix&, const vexel::Rect&, const vexel::Texture*, uint32_t, double,
                  vexel::BlendMode) override {}
    void drawTriangles(const std::vector<vexel::PaintVertex>&, const std::vector<int>&,
                       const vexel::TextureSource*, vexel::BlendMode) override {}
    void pushClip(const vexel::Rect&) override {}
    void popClip() override {}
};

std::string fullLog() {
    std::string log;
    int n = 0;
    // size() counts bytes, and a Cyrillic letter takes two in UTF-8, so the log has somewhat fewer
    // than a million letters and signs. The last line is kept whole and may pass the limit.
    while (log.size() < 1'000'000) {
        log += "[12:34:56:789] Connection reply of the command " + std::to_string(n++) +
               " received, state applied, Привет \n";
    }
    return log;
}

void OpenFullLog(benchmark::State& state) {
    const std::string log = fullLog();
    NullPainter painter;
    for (auto _ : state) {
        vexel::NativeScrollArea area(900, 600);
        area.setText(log);
        // Comes after setText, since the end depends on the text.
        area.scrollToEnd();
        area.draw(painter, vexel::Matrix::identity(), 1);
        benchmark::DoNotOptimize(area.lineCount());
    }
    vexel::VectorText::reset();
}
// The count is fixed at three passes instead of being chosen by running time.
BENCHMARK(OpenFullLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void DrawScrolledFrame(benchmark::State& state) {
    vexel::NativeScrollArea area(900, 600);
    area.setText(fullLog());
    NullPainter painter;
    double y = 0;
    for (auto _ : state) {
        y += 7;  // a slow drag: most lines stay drawn from frame to frame
        area.setScrollY(y);
        area.draw(painter, vexel::Matrix::identity(), 1);
    }
    vexel::VectorText::reset();
}
BENCHMARK(DrawScrolledFrame)->Unit(benchmark::kMicrosecond);

void TypeIntoField(benchmark::State& state) {
    vexel::NativeTextField field(300, 24);
    field.setEditable(true);
    field.focusChanged(true);
    NullPainter painter;
    for (auto _ : state) {
        // Keeps the text short, so the cost of a keystroke does not grow with the number of
        // iterations. The clearing itself is timed, on the few passes that need it.
        if (field.length() > 40) field.setText("");
        field.textEntered("ж");
        field.draw(painter, vexel::Matrix::identity(), 1);
    }
    vexel::VectorText::reset();
}
BENCHMARK(TypeIntoField)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
