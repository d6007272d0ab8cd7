// One tap on a full stone field of 9 x 20 cells: the group finding, the removals with their
// column delays, the fall pass and the virtual frames (no drawing) until the field settles.

#include <benchmark/benchmark.h>

#include <map>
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
#include "game/utils/GameRandom.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace {

using namespace nestora;

constexpr int ROWS = 20;
constexpr int TAP_CELL = 72;  // the window's bottom-left cell

// Four colours in diagonals (no two neighbours alike) and a red group: the window's bottom
// row from column 0 to 4 and the column 4 above it up to row 5.
nlohmann::json levelRecord() {
    const char* colours[] = {"blue", "green", "yellow", "pink"};
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < 9; ++c) {
            const bool red = (r == 8 && c <= 4) || (c == 4 && r >= 5 && r <= 8);
            data.push_back({{"type", "stone"}, {"color", red ? "red" : colours[(r + c) % 4]}});
        }
    return {{"type", "green"}, {"height", ROWS}, {"starPoints", {1, 2, 3}}, {"fieldData", data}};
}

std::shared_ptr<Field> freshField(const nlohmann::json& record) {
    Field::resetForTests();
    VexelGlobalEventDispatcher::resetForTests();
    vexel::Animator::resetShared();
    Block::resetForTests();
    GameRandom::setRunSeed(1);
    auto field = Field::create();
    field->init(LevelInfo::create(record));
    field->start();
    return field;
}

// What a tap removes: the group, the touched stone, each column's stones 0.02 s apart.
void tap(Field& field) {
    auto touched = field.blockAt(TAP_CELL);
    auto list = touched->findBlocksForDelete();
    if (!list) return;
    list->emplace_back(TAP_CELL, touched->type());
    std::map<int32_t, int> perColumn;
    std::vector<int32_t> removed;
    for (const auto& d : *list) {
        auto block = field.blockAt(d.blocksIndex);
        if (!block) continue;
        const double delay = perColumn[d.blocksIndex % 9]++ * Config::DESTROY_PAUSE;
        if (block->destroy(d.whoDeleting, delay)) removed.push_back(d.blocksIndex);
    }
    auto& logic = *field.movementLogic();
    logic.moveAllDown(removed);
    if (logic.allMovedToDown()) logic.moveAllLeft();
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
