/*
 * Holds a block back until setActive() is called, then gives it a static clip and lets deleters
 * other than "lost" reach the base class. The flag isActive_ ties the steps together: setActive()
 * raises it, while destroy() and fineGraphics() read it.
 */
#include "game/gameplay/blocks/Ruby.h"

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/utils/SoundManager.h"

namespace nestora {

Ruby::Ruby(const nlohmann::json&) {
    Block::setType(BlockType::RUBY);
    setDeletingAvailable(std::vector<std::string>{"lost", "ruby"});
    useUsualStrategies();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation = clipSlot(GameElementCreater::FLOWER_ACTION, AnimationType::FROM_JSON, 35, 35, false);
}

void Ruby::setActive() {
    if (isActive_) return;
    SoundManager::playSound(SoundNames::LOTOS_READY);
    isActive_ = true;
    staticAnimation = clipSlot(GameElementCreater::FLOWER_STATIC, AnimationType::FROM_JSON, 35, 35, true);
    // The redraw comes last because fineGraphics() still adds the grey cube while isActive_ is
    // false.
    redraw();
}

void Ruby::click() {
    SoundManager::playSound(SoundNames::LOTOS_USE);
}

bool Ruby::destroy(const std::string& who, double) {
    // While inactive, "ruby" is refused here but "lost" passes on to the base check.
    if (!isActive_ && who != "lost") return false;
    return Block::destroy(who);
}

void Ruby::simpleGraphics() {
    drawSquare(0x333333);
}

void Ruby::fineGraphics() {
    if (!isActive_) drawGreyCubeWith(GameElementCreater::FLOWER_STATIC);
}

}  // namespace nestora
