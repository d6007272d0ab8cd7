#pragma once
// Why a level that is not won ended, refined from what the dead field still holds.

#include <string>

namespace nestora {

/// The state of a dead field that decides the refined reason.
struct DeadFieldState {
    bool anyBlocks = true;       // blocks besides static and locked ones
    bool chainInTopRow = false;  // the top visible row holds a chain
    bool onlyNestlings = false;  // besides static and locked blocks only nestlings and eggs
    bool stoneBlocks = true;     // a stone, many-colour stone or egg
};

/// A failed end: its refined reason, the log text after "Поражение! " and whether the
/// out-of-combinations offer is made.
struct GameEndReason {
    std::string reason;
    std::string text;
    bool offer = false;

    /// The refined failure of a reason; "hasNotCombinations" is refined by the field's state
    /// in a fixed order, the first that holds deciding.
    static GameEndReason refine(const std::string& reason, const DeadFieldState& field);
};

}  // namespace nestora
