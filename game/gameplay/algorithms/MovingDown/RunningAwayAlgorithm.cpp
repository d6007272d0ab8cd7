/*
 * Takes a block off the field and sends it running across the animation layer, with an event and a
 * sound to mark the save. The cell is emptied first, then the block changes parent, is announced
 * and starts its clip; the sound comes last. One timer is shared by the calls for different blocks
 * and decides which of two sounds is heard.
 */
#include "game/gameplay/algorithms/MovingDown/RunningAwayAlgorithm.h"

#include <nlohmann/json.hpp>

#include "game/config/AnimationType.h"
#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/DancingPetManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Nestling.h"
#include "game/mobile/Config.h"
#include "game/utils/SoundManager.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {
const vexel::TestReset resetsRunningAway{vexel::ResetStage::Services, &RunningAwayAlgorithm::resetForTests};
}

bool RunningAwayAlgorithm::soundWindowOpen() {
    return soundTimer_ && soundTimer_->running();
}

void RunningAwayAlgorithm::resetForTests() {
    soundTimer_.reset();
}

bool RunningAwayAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!field) return true;
    auto block = field->blockAt(index);
    if (!block) return true;
    auto* nestling = dynamic_cast<Nestling*>(block.get());
    if (nestling) nestling->stopTremor();
    // The local pointer keeps the block alive once the cell no longer owns it.
    field->aGameField()[static_cast<size_t>(index)] = nullptr;
    DancingPetManager::register_(block);
    if (auto layer = IngameWindow::getAnimationLayer()) {
        // The screen point is taken while the old parent is still in place; after addChild the
        // same x and y would be read against the layer.
        const vexel::Point onScreen = block->parent()
                                          ? block->parent()->localToGlobal({block->x(), block->y()})
                                          : vexel::Point{block->x(), block->y()};
        const vexel::Point inLayer = layer->globalToLocal(onScreen);
        layer->addChild(block);
        block->setPosition(inLayer.x, inLayer.y);
    }
    const std::string name = nestling ? nestling->nestlingName() : std::string();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::SAVE_EGG, false,
        vexel::Payload(nlohmann::json{{"name", name}, {"X", block->x()}, {"Y", block->y()}}));
    LevelCompleteSystem::addNestling(block);
    // The run lasts longer the further right it starts: index 74 is column 2, so it takes 6 times
    // ANIMATION_SPEED. The queued record carries the x target and is picked up by the play call.
    const int32_t column = index % 9;
    if (column > 0) {
        const double time = column * Config::ANIMATION_SPEED * 3;
        block->addAnimation(AnimationInfo(AnimationType::FALL, time,
                                          nlohmann::json{{"x", DancingPetManager::getXShift(block.get())}}));
        block->playAnimationByType(AnimationType::FALL);
    } else {
        block->playAnimationByType(AnimationType::FREE);
    }
    playSavingSound();
    return true;
}

void RunningAwayAlgorithm::playSavingSound() {
    // A run of one tick: once it has ticked the window is closed, as if the timer were gone.
    const bool open = soundWindowOpen();
    // The window had to be read before this point because start opens it; a first save finds no
    // timer and gets BIRD_FREE.
    if (!soundTimer_) soundTimer_ = std::make_unique<vexel::Timer>(Config::TIME_WAITING_TO_SAVE_NEXT_PET, 1);
    soundTimer_->reset();
    soundTimer_->start();
    SoundManager::playSound(open ? SoundNames::BIRD_FREE_1 : SoundNames::BIRD_FREE);
}

}  // namespace nestora
