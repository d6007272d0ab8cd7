/*
 * Builds a block that stays in its cell: it gets a deleting strategy and two clips, but no usual
 * strategies and no move slots.
 */
#include "game/gameplay/blocks/Chain.h"

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"
#include "game/gui/fabrics/GameElementCreater.h"

namespace nestora {

Chain::Chain(const nlohmann::json&) {
    Block::setType(BlockType::CHAIN);
    setDeletingAvailable(std::vector<std::string>{"key"});
    // Set by hand because useUsualStrategies is not called here.
    deleting = std::make_unique<DeletingAlgorithm>();
    deleteAnimation = clipSlot(GameElementCreater::BLOCK_ZAMOK_OPEN, AnimationType::FROM_JSON, 35, 38, false);
    staticAnimation =
        clipSlot(GameElementCreater::BLOCK_ZAMOK_STATIC, AnimationType::FROM_JSON, 41, 44, true);
    alwaysUseFineGraphics = true;
}

void Chain::simpleGraphics() {
    drawSquare(0x333333);
}

}  // namespace nestora
