/*
 * Turns blocks whose cells have already changed into timed fall animations. Blocks are sorted by
 * the row they left, lowest first, then handed to the shared registry, which tracks them until
 * their end is reported. `init` has to run before any move, since it sets the notices the registry
 * sends.
 */
#include "game/gameplay/movement/BlocksMoverDown.h"

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/movement/StateCreator.h"
#include "game/mobile/Config.h"

namespace nestora {

void BlocksMoverDown::init() {
    registry_.listen({EngineEvents::MOVE_DOWN_ANIMATION_COMPLETE, EngineEvents::SINGLE_BLOCK_DOWN,
                      EngineEvents::ALL_BLOCKS_DOWN, [] { StateCreator::addStatesToBlocks(); }});
}

void BlocksMoverDown::destroy() {
    registry_.stop();
}

void BlocksMoverDown::moveBlocksAnimations(std::vector<std::shared_ptr<Block>> blocks) {
    std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) {
        const int32_t ra = a->oldIndex() / 9, rb = b->oldIndex() / 9;
        return ra != rb ? ra > rb : a->oldIndex() < b->oldIndex();
    });
    playAnimations(blocks);
}

void BlocksMoverDown::playAnimations(const std::vector<std::shared_ptr<Block>>& blocks) {
    if (blocks.empty()) return;
    // The sort put the lowest row first, so the front block sets the reference row and no delay
    // falls below the first pause. With the header's 0.05 s values, a block from row 6 under a
    // reference row of 8 waits 0.05 + 0.05 * 2 = 0.15 s.
    const int32_t r0 = blocks.front()->oldIndex() / 9;
    for (const auto& block : blocks) {
        if (!block || hasBlock(block.get())) continue;
        const int32_t r = block->oldIndex() / 9;
        const double delay = Config::DOWN_PAUSE_FIRST_S + Config::DOWN_PAUSE_S * (r0 - r);
        nlohmann::json extra = r == r0 ? nlohmann::json{{"jellyMusic", true}} : nlohmann::json();
        registry_.start(block, delay, AnimationType::DOWN, extra);
    }
}

void BlocksMoverDown::playDownAnimation(Block& block, double time) {
    block.addAnimation(AnimationInfo(AnimationType::DOWN, time));
}

bool BlocksMoverDown::hasBlock(const Block* block) {
    return registry_.hasBlock(block);
}

bool BlocksMoverDown::isEmpty() {
    return registry_.isEmpty();
}

}  // namespace nestora
