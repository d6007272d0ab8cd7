#pragma once
// What losing a block with a dropped row does to the field.

#include <cstdint>

namespace nestora {

/// Empties the cell, queues the "lost" flight on the block and announces the loss.
class LostingAlgorithm {
public:
    virtual ~LostingAlgorithm() = default;
    virtual bool execute(int32_t index);
};

}  // namespace nestora
