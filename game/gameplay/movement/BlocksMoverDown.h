#pragma once
// The registry of falling blocks.

#include <memory>
#include <vector>

#include "game/gameplay/movement/MoverRegistry.h"

namespace nestora {

class Block;

/// Starts the queued "down" moves with their start delays (0.05 s, plus 0.05 s for each row
/// above the lowest moved row; the lowest row also gets the landing sound), and turns each
/// block's move-complete notice into "singleBlockDown" and, when none is left falling, the
/// state queue and "allBlocksDown". A block still registered 1 s after its planned end is
/// logged and let go, so one silent block cannot keep the level from settling.
class BlocksMoverDown final {
public:
    BlocksMoverDown() = delete;
    static void init();
    static void destroy();
    static void moveBlocksAnimations(std::vector<std::shared_ptr<Block>> blocks);
    static void playAnimations(const std::vector<std::shared_ptr<Block>>& blocks);
    static void playDownAnimation(Block& block, double time = 0);
    static bool hasBlock(const Block* block);
    static bool isEmpty();
    static void resetForTests() { destroy(); }

private:
    static inline MoverRegistry registry_;
};

}  // namespace nestora
