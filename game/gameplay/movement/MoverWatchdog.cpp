/*
 * Builds the time limit for one move as a delayed call that logs the block's cell and passes the
 * block to the given callback.
 */
#include "game/gameplay/movement/MoverWatchdog.h"

#include "game/gameplay/blocks/Block.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {
constexpr double GRACE_S = 1.0;
}

std::shared_ptr<vexel::DelayedCall> startMoverWatchdog(const std::shared_ptr<Block>& block, double delayS,
                                                       double timeS, std::function<void(std::shared_ptr<Block>)> late) {
    // The pending call doesn't keep the block alive; if the block is gone by then, neither the log
    // nor the callback runs.
    std::weak_ptr<Block> weak = block;
    return vexel::Animator::shared().delayCall(
        [weak, late = std::move(late)] {
            auto b = weak.lock();
            if (!b) return;
            Log::add("[BlocksMover] forced end of cell " + std::to_string(b->index()));
            late(b);
        },
        (delayS + timeS + GRACE_S) * 1000.0);
}

double queuedTime(const Block& block, const std::string& kind) {
    for (const auto& a : block.animations)
        if (a.type == kind) return a.params.value("time", 0.0);
    return 0;
}

}  // namespace nestora
