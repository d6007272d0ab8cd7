/*
 * Sets up a block that waits for activation and answers it by destroying itself; until then it
 * moves with the usual strategies and tweens.
 */
#include "game/gameplay/blocks/Cage.h"

#include "game/AssetLib.h"
#include "game/config/BlockType.h"
#include "game/gui/game/ActionTween.h"

namespace nestora {

Cage::Cage(const nlohmann::json&) {
    Block::setType(BlockType::EMPTY_BOX);
    setDeletingAvailable(
        std::vector<std::string>{"lost", "spring", "bomb", "rocket", "petard", "pick", "ground", "nestling"});
    useUsualStrategies();
    useUsualMoveSlots(ActionTween::USUAL_LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = tweenSlot(ActionTween::USUAL_DELETE_ANIMATION);
}

void Cage::setActive() {
    isActive_ = true;
    // Relies on "ground" being among the deleters the constructor accepts.
    destroy("ground");
}

void Cage::simpleGraphics() {
    drawSquare(0x333333);
}

void Cage::fineGraphics() {
    addChild(AssetLib::getInGameTexture("BLOCK_CAGE_DOWN"));
}

}  // namespace nestora
