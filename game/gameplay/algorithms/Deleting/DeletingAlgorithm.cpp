/*
 * Takes one block off the field, or only peels its current state and leaves the block standing.
 * The result tells the two apart: false also covers a missing field or an empty cell.
 */
#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"

#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/states/StateBase.h"

namespace nestora {

bool DeletingAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!field) return false;
    auto block = field->blockAt(index);
    if (!block) return false;
    if (block->currentState()) {
        block->removeState(block->currentState()->type());
        return false;
    }
    block->removeTouchListeners();
    // The cell is emptied before any event goes out, so a listener reading it finds no block; the
    // local pointer still holds the block for the type reads below.
    field->aGameField()[static_cast<size_t>(index)] = nullptr;
    auto& bus = VexelGlobalEventDispatcher::instance();
    const std::string type = block->type();
    bus.dispatchEventWith(EngineEvents::DELETE_BLOCK, false,
                          nlohmann::json{{"index", index}, {"type", type}});
    if (block->realType() == BlockType::EGG)
        bus.dispatchEventWith(EngineEvents::ADD_ANIMAL, false, nlohmann::json{{"index", index}});
    return true;
}

}  // namespace nestora
