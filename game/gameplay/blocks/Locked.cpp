/*
 * Draws a fixed cell and gives it a type, with no behaviour of its own.
 */
#include "game/gameplay/blocks/Locked.h"

#include "game/AssetLib.h"
#include "game/config/BlockType.h"

namespace nestora {

Locked::Locked(const nlohmann::json&) {
    Block::setType(BlockType::LOCKED);
}

void Locked::fineGraphics() {
    addChild(AssetLib::getLocked());
}

}  // namespace nestora
