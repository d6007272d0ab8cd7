#pragma once
// Display frames for the screen tests: the stage's time and the game's one-shot queue.

#include <functional>
#include <utility>
#include <vector>

#include "vexel/display/Stage.h"

namespace nestora::test {

/// Runs `count` display frames of 1/30 s on the stage; each frame first runs the oldest call
/// waiting in the one-shot queue (what `addSingleExecFunc` queues), as the game's loop does.
inline void runDisplayFrames(vexel::Stage& stage, std::vector<std::function<void()>>& oneShots, int count) {
    for (int i = 0; i < count; ++i) {
        if (!oneShots.empty()) {
            auto fn = std::move(oneShots.front());
            oneShots.erase(oneShots.begin());
            fn();
        }
        stage.advanceTime(1000.0 / 30);
    }
}

}  // namespace nestora::test
