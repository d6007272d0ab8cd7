#pragma once
// The fall of a block over the empty cells under it.

#include <cstdint>

namespace nestora {

/// Drops the block as far as the consecutive empty cells under it go, never into or past
/// the window's end, moves it in the cell vector at once and queues its "down" move. Keeps
/// the rows counted between its steps, so an instance belongs to one block.
class MovingBottomAlgorithm {
public:
    virtual ~MovingBottomAlgorithm() = default;
    /// The landing cell, or -1 when the block cannot fall.
    virtual int32_t execute(int32_t index);

protected:
    int32_t findIndexToFall(bool mayEnter, int32_t next, int32_t from);
    virtual void move(int32_t landing, int32_t rows);

    int32_t stepDownCounter = 0;
    int32_t idx = -1;
};

}  // namespace nestora
