#pragma once
// The registry of sliding blocks.

#include <memory>
#include <vector>

#include "game/gameplay/movement/MoverRegistry.h"

namespace nestora {

class Block;

/// Starts the queued "left" moves (0.05 s more per column right of the first block) and
/// turns each block's move-complete notice into "singleBlockLeft" and, when none is left
/// sliding, "allBlocksLeft". A silent block is let go as by the fall registry.
class BlocksMoverLeft final {
public:
    BlocksMoverLeft() = delete;
    static void init();
    static void destroy();
    static void moveBlocksAnimations(std::vector<std::shared_ptr<Block>> blocks);
    /// Takes the block out by identity; true when it was there.
    static bool remove(const Block* block);
    static bool hasBlock(const Block* block);
    static bool isEmpty();
    static void resetForTests() { destroy(); }

private:
    static inline MoverRegistry registry_;
};

}  // namespace nestora
