/*
 * Turns blocks already shifted in the field into timed slide animations and tracks them until they
 * finish. It shares the registry type of the fall mover but passes no hook to run before the last
 * notice.
 */
#include "game/gameplay/movement/BlocksMoverLeft.h"

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/gameplay/blocks/Block.h"

namespace nestora {

namespace {
constexpr double COLUMN_PAUSE_S = 0.05;
}

void BlocksMoverLeft::init() {
    registry_.listen({EngineEvents::MOVE_LEFT_ANIMATION_COMPLETE, EngineEvents::SINGLE_BLOCK_LEFT,
                      EngineEvents::ALL_BLOCKS_LEFT, nullptr});
}

void BlocksMoverLeft::destroy() {
    registry_.stop();
}

void BlocksMoverLeft::moveBlocksAnimations(std::vector<std::shared_ptr<Block>> blocks) {
    if (blocks.empty()) return;
    std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) {
        const int32_t ca = a->oldIndex() % 9, cb = b->oldIndex() % 9;
        return ca != cb ? ca < cb : a->oldIndex() < b->oldIndex();
    });
    const int32_t c0 = blocks.front()->index() % 9;
    for (const auto& block : blocks) {
        if (!block || hasBlock(block.get())) continue;
        // Columns come from the current index, the sort from the old one. A block in the first
        // block's column starts at once; one two columns further right waits 0.05 * 2 = 0.1 s.
        const double delay = COLUMN_PAUSE_S * (block->index() % 9 - c0);
        registry_.start(block, delay, AnimationType::LEFT);
    }
}

// Takes the block out without sending a notice, so removing the last one this way does not
// announce that all slides are over.
bool BlocksMoverLeft::remove(const Block* block) {
    return registry_.remove(block);
}

bool BlocksMoverLeft::hasBlock(const Block* block) {
    return registry_.hasBlock(block);
}

bool BlocksMoverLeft::isEmpty() {
    return registry_.isEmpty();
}

}  // namespace nestora
