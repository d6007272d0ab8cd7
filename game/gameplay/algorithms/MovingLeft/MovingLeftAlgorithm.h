#pragma once
// The slide of a block one column to the left.

#include <cstdint>

namespace nestora {

/// Moves the block into the empty cell on its left when nothing holds it where it stands
/// (it stands in the window's last row, on a clear column, or on a fixed block beside a
/// fixed block or a gap), and queues its "left" move.
class MovingLeftAlgorithm {
public:
    virtual ~MovingLeftAlgorithm() = default;
    /// The cell it left, or -1.
    virtual int32_t execute(int32_t index);

protected:
    static bool mayMove(int32_t index);
    static bool columnBelowClear(int32_t index);
    int32_t idx = -1;
};

}  // namespace nestora
