/*
 * A bomb that lies grey and inert until it is armed, by setActive or by a record with "states".
 * Once armed, findBlocksForDelete answers with blocks to remove and fixes whether this bomb goes
 * off at once or after the chain delay; playDestroyAnimation later applies that delay to clip and
 * sound alike.
 */
#include "game/gameplay/blocks/Bomb.h"

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/gameplay/algorithms/Finding/FindingForBombAlgorithm.h"
#include "game/gui/game/ActionTween.h"
#include "game/gui/game/TransitionGrayBlock.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"

namespace nestora {

Bomb::Bomb(const nlohmann::json& record) {
    Block::setType(BlockType::BOMB);
    setDeletingAvailable(std::vector<std::string>{"spring", "bomb", "rocket", "petard", "spring", "lost"});
    useUsualStrategies();
    finding = std::make_unique<FindingForBombAlgorithm>();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = clipSlot("BLOCK_BOMB_EXPLODE", AnimationType::FROM_MOVIE, -70, -60, false);
    // The presence of the key is enough, even with an empty list.
    isActive_ = record.is_object() && record.contains("states");
}

void Bomb::setActive() {
    if (isActive_) return;
    isActive_ = true;
    auto list = deletingAvailable().value_or(std::vector<std::string>{});
    // Being picked becomes a valid cause of removal only once the bomb is armed.
    if (std::find(list.begin(), list.end(), "pick") == list.end()) list.push_back("pick");
    setDeletingAvailable(list);
    SoundManager::playSound(SoundNames::BOMB_READY);
    redraw();
}

Block::DeleteList Bomb::findBlocksForDelete(bool notExpanding) {
    if (!isActive_) return std::nullopt;
    // Only the first search can set the delay; isClicked_ keeps later ones from changing it.
    if (!notExpanding && !isClicked_) explodeDelay_ = CHAIN_DELAY;
    isClicked_ = true;
    return Block::findBlocksForDelete(notExpanding);
}

bool Bomb::destroy(const std::string& who, double) {
    // An unarmed bomb can still be lost, but no other cause removes it.
    if (!isActive_ && who != "lost") return false;
    return Block::destroy(who);
}

void Bomb::playDestroyAnimation(nlohmann::json params) {
    if (!params.is_object()) params = nlohmann::json::object();
    if (explodeDelay_ && *explodeDelay_ > 0) {
        params["delayAnim"] = *explodeDelay_;
        // delayCall takes milliseconds, so a delay of 0.2 becomes 200. The lambda captures nothing
        // and may outlive the bomb.
        vexel::Animator::shared().delayCall([] { SoundManager::playSound(SoundNames::BOMB_1); },
                                            *explodeDelay_ * 1000.0);
    } else {
        SoundManager::playSound(SoundNames::BOMB_1);
    }
    Block::playDestroyAnimation(params);
}

void Bomb::simpleGraphics() {
    drawSquare(0x333333);
}

void Bomb::fineGraphics() {
    if (!isActive_) {
        drawGreyCubeWith("BLOCK_BOMB_LIGHT");
        return;
    }
    if (staticAnimation) return;
    // First drawn lit: the armed bomb, and the grey cover crumbling away over it once.
    staticAnimation = clipSlot("BLOCK_BOMB0", AnimationType::FROM_MOVIE, -10, -20, true);
    // Starting the clip clears the block's drawing, so the cover has to be added afterwards.
    staticAnimation->execute(self());
    auto cover = std::make_shared<TransitionGrayBlock>();
    addChild(cover);
    cover->start();
}

}  // namespace nestora
