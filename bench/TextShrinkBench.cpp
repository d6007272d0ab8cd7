// The label layout's shrink-to-fit from the sizes a style table may give: the usual ones, the
// largest it may keep (512) and sizes a damaged table could bring before the clamp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "vexel/text/BitmapFont.h"
#include "vexel/text/TextLayout.h"

namespace {

std::shared_ptr<vexel::BitmapFont> font() {
    std::string xml =
        "<font><info size=\"20\"/><common lineHeight=\"24\" base=\"20\"/><pages><page id=\"0\" "
        "file=\"p.png\"/></pages><chars>";
    for (int id = 32; id < 127; ++id)
        xml += "<char id=\"" + std::to_string(id) +
               "\" x=\"0\" y=\"0\" width=\"10\" height=\"20\" xoffset=\"0\" yoffset=\"0\" xadvance=\"11\" "
               "page=\"0\"/>";
    xml += "</chars></font>";
    return vexel::BitmapFont::fromXml(xml, {vexel::Texture::fromPixels(vexel::PixelBuffer(16, 24), "page")});
}

void BM_ShrinkToFit(benchmark::State& state) {
    static const auto f = font();
    vexel::TextFormat format;
    format.size = static_cast<double>(state.range(0)) * (state.range(1) ? 1e14 : 1.0);
    format.autoScale = true;
    for (auto _ : state) {
        auto laid = vexel::layoutText(*f, "Play the next level to rescue the birds", 200, 40, format);
        benchmark::DoNotOptimize(laid.size);
    }
}
// Sizes 24, 512 and 3,000,000 points, then 1e20 (a step of one point no longer changes it).
BENCHMARK(BM_ShrinkToFit)->Args({24, 0})->Args({512, 0})->Args({3'000'000, 0})->Args({1'000'000, 1});

}  // namespace

BENCHMARK_MAIN();
