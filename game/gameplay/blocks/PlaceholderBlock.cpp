/*
 * Builds a grey block whose power to move and be lost is settled once, by the kind given to the
 * constructor. A moving one gets its own deleter list, strategies and tweens here; a fixed one
 * keeps whatever the base class starts with.
 */
#include "game/gameplay/blocks/PlaceholderBlock.h"

#include "game/config/AnimationType.h"
#include "game/gameplay/algorithms/Losting/LostingAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"
#include "game/gameplay/algorithms/MovingLeft/MovingLeftAlgorithm.h"
#include "game/gui/game/ActionTween.h"
#include "game/mobile/Config.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

PlaceholderBlock::PlaceholderBlock(const nlohmann::json&, const std::string& type, Kind kind) {
    Block::setType(type);
    // The moving setup has to stay below this return, otherwise a fixed block would gain a deleter
    // and the means to fall.
    if (kind == Kind::Fixed) return;
    setDeletingAvailable(std::vector<std::string>{"lost"});
    movingBottom = std::make_unique<MovingBottomAlgorithm>();
    movingLeft = std::make_unique<MovingLeftAlgorithm>();
    losting = std::make_unique<LostingAlgorithm>();
    const int tween = AnimationType::FROM_TWEEN;
    downAnimation = std::make_unique<BlockAnimation>(ActionTween::USUAL_DOWN_ANIMATION, tween, 0, 0, false);
    leftAnimation = std::make_unique<BlockAnimation>(ActionTween::USUAL_LEFT_ANIMATION, tween, 0, 0, false);
    lostAnimation = std::make_unique<BlockAnimation>(ActionTween::LOST_ANIMATION, tween, 0, 0, false);
}

void PlaceholderBlock::simpleGraphics() {
    addChild(std::make_shared<vexel::ColorQuad>(Config::CELL_SIZE - 1, Config::CELL_SIZE - 1, 0x8C8C8C));
}

}  // namespace nestora
