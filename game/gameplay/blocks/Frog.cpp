/*
 * Builds a falling block with a short list of accepted deleters, a looping resting clip and a
 * removal clip that plays once.
 */
#include "game/gameplay/blocks/Frog.h"

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"

namespace nestora {

Frog::Frog(const nlohmann::json&) {
    Block::setType(BlockType::IRON);
    // Neither "ball" nor "stone" is listed, though the egg accepts both, so removals under those
    // names do not apply here.
    setDeletingAvailable(std::vector<std::string>{"lost", "spring", "bomb", "rocket", "petard"});
    useUsualStrategies();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = clipSlot(GameElementCreater::FROG_ACTION, AnimationType::FROM_JSON, 0, 0, false);
    staticAnimation = clipSlot(GameElementCreater::FROG_STATIC, AnimationType::FROM_JSON, 35, 35, true);
}

void Frog::simpleGraphics() {
    drawSquare(0x333333);
}

void Frog::fineGraphics() {
    addChild(AssetLib::getElementByKey(AssetLib::BLOCK_CUBE, "GREY"));
}

}  // namespace nestora
