/*
 * Turns a tap on the button's body into an event on the global bus, so the button needs no
 * reference to the menu; taps on other parts are ignored.
 */
#include "game/gui/social/BtnSocial.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/GuiPosition.h"

namespace nestora {

BtnSocial::BtnSocial() : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH);
}

void BtnSocial::onTouchHeader(const std::string& partName) {
    if (partName == BODY)
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_SOCIAL_MENU);
}

}  // namespace nestora
