#pragma once
// What removing a block does to the field.

#include <cstdint>

namespace nestora {

/// Empties the cell and announces the removal; a covered block is only peeled.
class DeletingAlgorithm {
public:
    virtual ~DeletingAlgorithm() = default;
    /// True when the cell was emptied.
    virtual bool execute(int32_t index);
};

}  // namespace nestora
