/*
 * Takes a block off the field as lost, whatever state covers it, and starts its flight away. The
 * local pointer keeps the block usable after its cell is cleared.
 */
#include "game/gameplay/algorithms/Losting/LostingAlgorithm.h"

#include "game/config/AnimationType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Paint.h"
#include "game/mobile/Config.h"

namespace nestora {

bool LostingAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!field) return false;
    auto block = field->blockAt(index);
    if (!block) return false;
    block->removeTouchListeners();
    field->aGameField()[static_cast<size_t>(index)] = nullptr;
    // The paint is flagged before the animation is queued and the event sent, so whatever these
    // set off already sees it as lost.
    if (auto* paint = dynamic_cast<Paint*>(block.get())) paint->lostBlock = true;
    block->addAnimation(AnimationInfo(AnimationType::LOST, (9 + 3) * Config::ANIMATION_SPEED,
                                      nlohmann::json{{"x", 50}, {"y", 500}, {"alpha", 0}}));
    // Sent last: listeners find the cell empty and the flight queued.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::LOST_BLOCK, false,
                                                             Block::payloadOf(*block));
    return true;
}

}  // namespace nestora
