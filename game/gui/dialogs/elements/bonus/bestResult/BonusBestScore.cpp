/*
 * Shows the bonus scene and closes it together with the won dialog. The constructor plays the
 * scene and subscribes to the closing event; the first such event starts the hide, and destructor
 * drops the subscription if none came.
 */
#include "game/gui/dialogs/elements/bonus/bestResult/BonusBestScore.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/utils/SpritesUtils.h"

namespace nestora {

BonusBestScore::BonusBestScore()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_PAUSE, [this] { SpritesUtils::setTouchableRecursive(this, true); });
    wonClose_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::MENU_WON_CLOSE,
                                                                        [this](const GameEvent&) {
                                                                            // hiding_ is set before hide, so a repeated event
                                                                            // cannot start the hide again.
                                                                            if (hiding_ || isDestroyed())
                                                                                return;
                                                                            hiding_ = true;
                                                                            wonClose_.reset();
                                                                            hide();
                                                                        });
}

void BonusBestScore::destructor() {
    // The listener holds a bare this, so it goes before the base is torn down.
    if (isDestroyed()) return;
    wonClose_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
