#pragma once
// The time limit of a registered move.

#include <functional>
#include <memory>

#include "vexel/animation/DelayedCall.h"

namespace nestora {

class Block;

/// A call `graceS` seconds after a move's planned end (`delayS` + `timeS`), cancelled when
/// the move ends in time. The movers let a block go that never reports its end.
std::shared_ptr<vexel::DelayedCall> startMoverWatchdog(const std::shared_ptr<Block>& block, double delayS,
                                                       double timeS, std::function<void(std::shared_ptr<Block>)> late);
/// The queued duration of the block's first request of that kind (0 when none).
double queuedTime(const Block& block, const std::string& kind);

}  // namespace nestora
