#pragma once
// Overlay states of a block.

#include <string>
#include <vector>

namespace nestora {

/// Overlay states laid over a block.
class StateType final {
public:
    StateType() = delete;

    static inline const std::string GRID = "grid";  // removed by nippers, bombs and several boosters
    static inline const std::string BOX = "box";    // added when a nestling moves down onto a cell
    static inline const std::string CELL =
        "cell";  // listed in the block information, no behaviour of its own

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() { return {GRID, BOX, CELL}; }
};

}  // namespace nestora
