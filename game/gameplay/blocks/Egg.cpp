/*
 * Builds an egg as a coloured block with the usual falling, its own group finding and a resting
 * clip chosen by colour. Removal is left to Block, and the egg adds a sound when that succeeds.
 */
#include "game/gameplay/blocks/Egg.h"

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/gameplay/algorithms/Finding/FindingForBlockAlgorithm.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/utils/GameUtils.h"
#include "game/utils/SoundManager.h"

namespace nestora {

Egg::Egg(const nlohmann::json& record) : ColouredBlock(record) {
    Block::setType(BlockType::EGG);
    setDeletingAvailable(std::vector<std::string>{"ball", "pick", "petard", "spring", "bomb", "rocket",
                                                  "stone", "egg", "lost", "stone_many_colors"});
    useUsualStrategies();
    finding = std::make_unique<FindingForBlockAlgorithm>();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = clipSlot(GameElementCreater::EGG_DESTROY, AnimationType::FROM_JSON, 35, 39, false);
    // The base constructor has already filled color_, so the clip name can end in it here.
    staticAnimation =
        clipSlot(GameElementCreater::EGG_STATIC_ + color_, AnimationType::FROM_JSON, 35, 39, true);
    redraw();
}

bool Egg::destroy(const std::string& who, double) {
    // Block's answer decides the sound: a refused deleter returns false and stays silent.
    const bool removed = Block::destroy(who);
    if (removed) SoundManager::playSound(SoundNames::EGG_READY);
    return removed;
}

void Egg::simpleGraphics() {
    drawSquare(GameUtils::getColor(color_));
}

}  // namespace nestora
