#include "game/gameplay/movement/BlocksMoverDown.h"

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/movement/StateCreator.h"
#include "game/mobile/Config.h"

namespace nestora {

void BlocksMoverDown::init() {
    destroy();
    listener_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::MOVE_DOWN_ANIMATION_COMPLETE, [](const GameEvent& e) {
            if (auto block = Block::fromPayload(e.data)) onComplete(block);
        });
}

void BlocksMoverDown::destroy() {
    listener_.reset();
    registry_.clear();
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
    const int32_t r0 = blocks.front()->oldIndex() / 9;
    for (const auto& block : blocks) {
        if (!block || hasBlock(block.get())) continue;
        const int32_t r = block->oldIndex() / 9;
        const double delay = Config::DOWN_PAUSE_FIRST_S + Config::DOWN_PAUSE_S * (r0 - r);
        nlohmann::json extra = r == r0 ? nlohmann::json{{"jellyMusic", true}} : nlohmann::json();
        registry_.add(block, delay, MoverRegistry::queuedTime(*block, AnimationType::DOWN),
                      [](const std::shared_ptr<Block>& late) { onComplete(late); });
        block->isMoving = true;
        block->playAnimationByType(AnimationType::DOWN, extra, delay);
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

void BlocksMoverDown::onComplete(const std::shared_ptr<Block>& block) {
    if (!hasBlock(block.get())) return;
    auto& bus = VexelGlobalEventDispatcher::instance();
    if (registry_.remove(block.get()))
        bus.dispatchEventWith(EngineEvents::SINGLE_BLOCK_DOWN, false, Block::payloadOf(*block));
    if (!registry_.isEmpty()) return;
    if (auto field = Field::instance()) field->sortBlocks();
    registry_.clear();
    StateCreator::addStatesToBlocks();
    bus.dispatchEventWith(EngineEvents::ALL_BLOCKS_DOWN);
}

}  // namespace nestora
