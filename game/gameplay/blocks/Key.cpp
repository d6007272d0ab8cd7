/*
 * Runs a two-state block: isActive_ starts from the record or is switched on by setActive, and
 * finding, removal and drawing all read it. While it is off, a tap finds nothing and the only
 * accepted deleter is "lost".
 */
#include "game/gameplay/blocks/Key.h"

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/gameplay/algorithms/Finding/FindingForKeyAlgorithm.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/utils/SoundManager.h"

namespace nestora {

Key::Key(const nlohmann::json& record) {
    Block::setType(BlockType::KEY);
    setDeletingAvailable(std::vector<std::string>{"lost", "key"});
    useUsualStrategies();
    finding = std::make_unique<FindingForKeyAlgorithm>();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = tweenSlot(ActionTween::USUAL_DELETE_ANIMATION);
    isActive_ = record.is_object() && record.contains("states");
}

void Key::setActive() {
    // A repeated activation must not redraw or play the sound again.
    if (isActive_) return;
    isActive_ = true;
    redraw();
    SoundManager::playSound(SoundNames::READY_KEY);
}

Block::DeleteList Key::findBlocksForDelete(bool notExpanding) {
    if (!isActive_) return std::nullopt;
    return Block::findBlocksForDelete(notExpanding);
}

bool Key::destroy(const std::string& who, double) {
    // The list accepts "key" at any time, so the grey state has to be refused here, before Block
    // sees the request.
    if (!isActive_ && who != "lost") return false;
    return Block::destroy(who);
}

void Key::simpleGraphics() {
    drawSquare(0x333333);
}

void Key::fineGraphics() {
    if (!isActive_) {
        drawGreyCubeWith("BLOCK_KEY_1_LIGHT", 10, 12);
        return;
    }
    // The clip is created on the first lit drawing, and a filled slot marks that as done, so later
    // calls do not start a second one.
    if (staticAnimation) return;
    // The lit key's clip brings its own grey cover crumbling away.
    staticAnimation = clipSlot(GameElementCreater::KEY_ACTIVE, AnimationType::FROM_JSON, 35, 37, true);
    staticAnimation->execute(self());
}

}  // namespace nestora
