#pragma once
// A nestling on the field's bottom leaves its cell and runs off: it is saved.

#include <cstdint>
#include <memory>

namespace vexel {
class Timer;
}

namespace nestora {

/// Takes the nestling out of the cell vector into the level's animation layer at the same
/// screen place, registers it with the dancing pets and the running birds, announces
/// "saveNestling" and starts its run to its slot at the left (or its free clip at once in
/// column 0). The saving sound is "bird_free", or "bird_free_1" within 3000 ms of the last
/// save; one timer for all nestlings keeps that window.
class RunningAwayAlgorithm {
public:
    /// Always true (also for an empty cell, which changes nothing).
    bool execute(int32_t index);

    /// The shared sound window is open.
    static bool soundWindowOpen();
    static void resetForTests();

private:
    static void playSavingSound();
    static inline std::unique_ptr<vexel::Timer> soundTimer_;
};

}  // namespace nestora
