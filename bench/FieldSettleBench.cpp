// One tap on a full stone field of 9 x 20 cells through the field's touch handler: the group
// finding, the removals with their column delays, the settling (applyMovement) and the virtual
// frames (no drawing) until the field settles.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/mobile/Config.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/TouchEvent.h"

namespace {

using namespace nestora;

constexpr int ROWS = 20;
constexpr int TAP_CELL = 72;  // the window's bottom-left cell

// Four colours in diagonals (no two neighbours alike), a red group (the window's bottom row
// from column 0 to 4 and the column 4 above it up to row 5) and a pink pair in the top-right
// corner that no fall touches. Without that pair the field would be dead after the tap and
// drop its top rows one 0.9 s scroll at a time until nine remain: the designed end of a dead
// tall level, not the settling of a move.
nlohmann::json levelRecord() {
    const char* colours[] = {"blue", "green", "yellow", "pink"};
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < 9; ++c) {
            const bool red = (r == 8 && c <= 4) || (c == 4 && r >= 5 && r <= 8);
            const bool pink = r == 0 && c == 8;  // (0, 7) is pink already
            data.push_back({{"type", "stone"},
                            {"color", red    ? "red"
                                      : pink ? "pink"
                                             : colours[(r + c) % 4]}});
        }
    return {{"type", "green"}, {"height", ROWS}, {"starPoints", {1, 2, 3}}, {"fieldData", data}};
}

std::shared_ptr<Field> freshField(const nlohmann::json& record) {
    Field::resetForTests();
    VexelGlobalEventDispatcher::resetForTests();
    vexel::Animator::resetShared();
    Block::resetForTests();
    EnterFramePlayer::resetForTests();
    GameRandom::setRunSeed(1);
    auto field = Field::create();
    field->init(LevelInfo::create(record));
    field->start();
    return field;
}

// A player's tap on the cell: the touch handler finds the group, removes it with its column
// delays and settles the field (applyMovement); the move's "doStep" waits in the frame queue.
void tap(Field& field) {
    auto touched = field.blockAt(TAP_CELL);
    vexel::Touch touch;
    touch.phase = vexel::TouchPhase::Ended;
    touch.target = touched;
    vexel::TouchEvent event({touch});
    field.touchHandler(touched, event);
}

void BM_TapAndSettle(benchmark::State& state) {
    Log::getInstanse();
    const auto record = levelRecord();
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = freshField(record);
        state.ResumeTiming();
        tap(*field);
        int n = 0;
        while (!field->isSettled() && n < 600) {
            EnterFramePlayer::onEnterFrame();
            vexel::Animator::shared().advanceTime(1000.0 / 30.0);
            ++n;
        }
        frames += n;
        if (!field->isSettled()) state.SkipWithError("the field did not settle");
        state.PauseTiming();
        field->destroy();
        state.ResumeTiming();
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TapAndSettle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
