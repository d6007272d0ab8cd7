#include "game/gameplay/movement/BlocksMoverLeft.h"

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"

namespace nestora {

namespace {
constexpr double COLUMN_PAUSE_S = 0.05;
}

void BlocksMoverLeft::init() {
    destroy();
    listener_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::MOVE_LEFT_ANIMATION_COMPLETE, [](const GameEvent& e) {
            if (auto block = Block::fromPayload(e.data)) onComplete(block);
        });
}

void BlocksMoverLeft::destroy() {
    listener_.reset();
    registry_.clear();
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
        const double delay = COLUMN_PAUSE_S * (block->index() % 9 - c0);
        registry_.add(block, delay, MoverRegistry::queuedTime(*block, AnimationType::LEFT),
                      [](const std::shared_ptr<Block>& late) { onComplete(late); });
        block->isMoving = true;
        block->playAnimationByType(AnimationType::LEFT, nullptr, delay);
    }
}

bool BlocksMoverLeft::remove(const Block* block) {
    return registry_.remove(block);
}

bool BlocksMoverLeft::hasBlock(const Block* block) {
    return registry_.hasBlock(block);
}

bool BlocksMoverLeft::isEmpty() {
    return registry_.isEmpty();
}

void BlocksMoverLeft::onComplete(const std::shared_ptr<Block>& block) {
    if (!hasBlock(block.get())) return;
    auto& bus = VexelGlobalEventDispatcher::instance();
    if (remove(block.get()))
        bus.dispatchEventWith(EngineEvents::SINGLE_BLOCK_LEFT, false, Block::payloadOf(*block));
    if (!registry_.isEmpty()) return;
    if (auto field = Field::instance()) field->sortBlocks();
    registry_.clear();
    bus.dispatchEventWith(EngineEvents::ALL_BLOCKS_LEFT);
}

}  // namespace nestora
