#pragma once
// The fall of nestlings and caged nestlings: as a stone, and into a cage that stays closed.

#include <memory>

#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"

namespace nestora {

class Block;

/// Falls through empty cells and into a cage below that cannot activate (a cage on the
/// field's bottom, a static block or a chain is an obstacle); a cage never drops into a cage.
/// Landing in a cage queues the "box" state for the bird with the displaced cage, applied
/// when the fall phase ends.
class NestlingMovingBottomAlgorithm : public MovingBottomAlgorithm {
public:
    int32_t execute(int32_t index) override;

protected:
    void move(int32_t landing, int32_t rows) override;

private:
    /// The cage in that cell when it would close round a bird, else null.
    static std::shared_ptr<Block> closedCageAt(int32_t index);
};

}  // namespace nestora
