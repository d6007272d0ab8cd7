/*
 * Sets up a coloured block with its own finder and a fixed list of causes that may remove it, and
 * adds a sound to its removal requests. The removal itself is left to the base class.
 */
#include "game/gameplay/blocks/Ball.h"

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/gameplay/algorithms/Finding/FindingForBallAlgorithm.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/utils/SoundManager.h"

namespace nestora {

Ball::Ball(const nlohmann::json& record) : ColouredBlock(record) {
    Block::setType(BlockType::BALL);
    setDeletingAvailable(
        std::vector<std::string>{"spring", "bomb", "rocket", "lost", "petard", "ball", "pick"});
    useUsualStrategies();
    // useUsualStrategies does not set a finder, and without one findBlocksForDelete would return
    // no list.
    finding = std::make_unique<FindingForBallAlgorithm>();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = tweenSlot(ActionTween::USUAL_DELETE_ANIMATION);
    staticAnimation = clipSlot(GameElementCreater::BALL_ + color_, AnimationType::FROM_JSON, 35, 38, true);
}

bool Ball::destroy(const std::string& who, double) {
    SoundManager::playSound(SoundNames::BALL, 1);
    return Block::destroy(who);
}

void Ball::simpleGraphics() {
    drawSquare(0x333333);
}

void Ball::fineGraphics() {
    // Drawn when there is no static clip; with one, Block::redraw adds this picture only if
    // alwaysUseFineGraphics is set.
    addChild(AssetLib::getElementByKey(AssetLib::BLOCK_BALL, color_));
}

}  // namespace nestora
