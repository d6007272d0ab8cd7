/*
 * Tells whether what lies under a block is on its list of supports, and draws the grey look.
 */
#include "game/gameplay/blocks/ActivatedBlock.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/gameplay/Field.h"

namespace nestora {

bool ActivatedBlock::isActivateAvailable() {
    auto field = Field::instance();
    if (!field) return false;
    // For index 40 this is 49; when it lies past the vector's end, the support stays "ground".
    const int32_t below = index() + 9;
    std::string support = "ground";
    if (below < static_cast<int32_t>(field->aGameField().size())) {
        auto block = field->blockAt(below);
        if (!block) return false;
        support = block->type();
    }
    return std::find(active_.begin(), active_.end(), support) != active_.end();
}

void ActivatedBlock::destructor() {
    Block::destructor();
    // With the list empty, isActivateAvailable finds no support and answers false.
    active_.clear();
}

void ActivatedBlock::drawGreyCubeWith(const std::string& light, double x, double y) {
    addChild(AssetLib::getElementByKey(AssetLib::BLOCK_CUBE, "GREY"));
    auto picture = AssetLib::getInGameTexture(light);
    picture->setPosition(x, y);
    addChild(picture);
}

}  // namespace nestora
