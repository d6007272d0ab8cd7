// What a dialog of forty parts costs per display frame while it plays, and what a shown
// dialog costs once it rests at its stop frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/Stage.h"

namespace {

using nestora::BaseVexelDialog;
using nestora::Config;
using nestora::ScreenSources;

// Times stage->advanceTime with a single dialog on the stage, fed by a layout made in memory.
// Every part changes its X and R in each frame, so a playing dialog has new values to apply
// throughout: part 2 in frame 5 has X = 11, Y = 4 and R = 5. Frames are keyed by decimal strings
// counted from 1, and the only state finishes on the last one. Both benchmarks call setUp before
// making the dialog and finish by emptying the stage, then resetting the animator and the
// constructor's statics.
std::shared_ptr<const nlohmann::json> fortyParts(int frames) {
    nlohmann::json layout;
    layout["info"]["totalF"] = frames;
    layout["info"]["states"] = nlohmann::json::array({{{"finish", frames}}});
    for (int f = 1; f <= frames; ++f) {
        nlohmann::json list = nlohmann::json::array();
        for (int p = 0; p < 40; ++p)
            list.push_back(
                {{"PART_" + std::to_string(p),
                  {{"X", p * 3 + f}, {"Y", p * 2}, {"XS", 100}, {"YS", 100}, {"R", f}, {"A", 100}}}});
        layout["data"][std::to_string(f)] = list;
    }
    return std::make_shared<const nlohmann::json>(layout);
}

void setUp() {
    Config::stageWidth = 768;
    Config::stageHeight = 1024;
    ScreenSources::reset();
    // Any element name yields a plain quad, so the forty parts need no asset files. The reset
    // comes first, because it would otherwise be free to drop this function.
    ScreenSources::get().getDialogElement = [](const std::string&) -> ScreenSources::NodePtr {
        return std::make_shared<vexel::ColorQuad>(40, 20);
    };
}

void BM_DialogPlaying(benchmark::State& state) {
    setUp();
    auto stage = std::make_shared<vexel::Stage>();
    auto layout = fortyParts(1000);
    auto dialog = std::make_shared<BaseVexelDialog>("BENCH", layout, false);
    stage->addChild(dialog);
    dialog->show();
    for (auto _ : state) {
        stage->advanceTime(1000.0 / 30);
        // After the 1,000 frames the dialog is sent back to frame 1, so that long runs keep
        // measuring playback and not rest.
        if (!dialog->isPlaying()) dialog->seekAndPlay(1);
    }
    stage->removeChildren(0, -1, true);
    vexel::Animator::resetShared();
    nestora::BaseConstructor::resetStatics();
}
BENCHMARK(BM_DialogPlaying);

void BM_DialogResting(benchmark::State& state) {
    setUp();
    auto stage = std::make_shared<vexel::Stage>();
    auto dialog = std::make_shared<BaseVexelDialog>("BENCH", fortyParts(2), false);
    stage->addChild(dialog);
    dialog->show();
    // Two untimed steps for a layout of two frames, so that playing up to the stop stays out of
    // the measurement.
    stage->advanceTime(33);
    stage->advanceTime(33);
    for (auto _ : state) stage->advanceTime(1000.0 / 30);
    stage->removeChildren(0, -1, true);
    vexel::Animator::resetShared();
    nestora::BaseConstructor::resetStatics();
}
BENCHMARK(BM_DialogResting);

}  // namespace

BENCHMARK_MAIN();
