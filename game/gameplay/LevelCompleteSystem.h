#pragma once
// The game-end decision and the register of saved nestlings still running off the field.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nestora {

class Block;

/// Ends a level by the state of the field: once nothing moves, no booster or key animation
/// runs and no saved nestling still runs, "looseGameEnd" goes out when the moves are used up
/// ("stepsEnded") or when the field says the level is over ("hasNotCombinations"). Nothing is
/// decided while no field exists.
class LevelCompleteSystem final {
public:
    LevelCompleteSystem() = delete;

    static void addNestling(const std::shared_ptr<Block>& nestling);
    /// Takes it out; an empty register then runs the decision.
    static void removeNestling(const std::shared_ptr<Block>& nestling);
    static bool hasNestlings();
    static int32_t numOfNestlings();
    static void handleGameEnd();
    /// Empties the register (the field's teardown: late notices find nothing to act on).
    static void clear();

    /// How often the decision was asked (for tests and the frame report).
    static int checks() { return checks_; }
    static void resetForTests();

private:
    static inline std::optional<std::vector<std::shared_ptr<Block>>> nestlings_;
    static inline int checks_ = 0;
};

}  // namespace nestora
