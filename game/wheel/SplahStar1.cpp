/*
 * Plays the star splash, looping while the wheel's free flag is set and held near its start
 * otherwise.
 */
#include "game/wheel/SplahStar1.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/wheel/WheelController.h"

namespace nestora {

SplahStar1::SplahStar1()
    : BaseVexelDialog("STARS_SPLASH1", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT,
                      true) {
    // A free splash loops until CHANGE_MOVE_TYPE, and the listener drops itself after that one
    // event.
    if (WheelController::getInstance().free) {
        moveType_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::CHANGE_MOVE_TYPE,
                                                                            [this](const GameEvent&) {
                                                                                moveType_.reset();
                                                                                setLoop(false);
                                                                            });
    } else {
        setLoop(false);
    }
    show(KEY_FINISH);
}

void SplahStar1::tick() {
    // The flag is read on every tick, so a splash begun while free also halts once the flag falls.
    // Waiting for frame 2 lets the layout's beginning be played first.
    if (!WheelController::getInstance().free && curFrame() >= 2) {
        stopFramePasses();
        return;
    }
    BaseVexelDialog::tick();
}

void SplahStar1::destructor() {
    if (isDestroyed()) return;
    moveType_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
