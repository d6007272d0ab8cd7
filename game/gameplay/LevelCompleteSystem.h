#pragma once
// Placeholder of the level completion.

#include <cstdint>

namespace nestora {

/// The one entry for ending a level by the state of the field. Placeholder: counts the
/// checks and decides nothing; the field's part of the level end (moves used up, a dead
/// field, "looseGameEnd") is built with the rest of the move loop.
class LevelCompleteSystem final {
public:
    LevelCompleteSystem() = delete;
    static void handleGameEnd() { ++checks_; }
    static int checks() { return checks_; }
    /// Saved nestlings still running off the field (none until the register exists).
    static int32_t numOfNestlings() { return 0; }
    static void resetForTests() { checks_ = 0; }

private:
    static inline int checks_ = 0;
};

}  // namespace nestora
