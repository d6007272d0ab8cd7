/*
 * Reuses the connect dialog's layout as a login panel by refusing the parts that only the dialog
 * needs. Prices, hidden bonuses and logins are left to FirstConnectBonus, which MenuSocial uses as
 * well, so both behave alike. The panel itself only looks after its language subscription.
 */
#include "game/gui/social/FbConected.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/GuiPosition.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/social/FirstConnectBonus.h"

namespace nestora {

FbConected::FbConected() : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL) {
    languageChanges_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_LANGUAGE, [this](const GameEvent&) { relabel(); });
    show(KEY_FINISH);
}

void FbConected::relabel() {
    // With UPDATE the part's own name goes in where SET_THIS callers, such as FirstConnectBonus,
    // give the finished text.
    for (const char* part : {"TEXT_CONNECT", "TEXT_CONNECT2"})
        TextDialogCreater::setText(dialog().get(), dialogKey, part, "", part, TextDialogCreater::UPDATE);
}

bool FbConected::elementIsEnabledToAdd(const std::string& partName) {
    // The dialog's tall plate would leave an empty band where those controls stood; the panel
    // stands on its own shorter one.
    for (const char* control :
         {"BTN_CLOSE_BODY", "BTN_BLUE_4", "BTN_BLUE_4__2", "BTN_BLUE_4__3", "BTN_CYAN_1", "FB_CONNECT_BODY"})
        if (partName == control) return false;
    return true;
}

void FbConected::onNewElementAdded(const std::string& partName) {
    FirstConnectBonus::onPartBuilt(*this, partName);
}

void FbConected::onTouchHeader(const std::string& partName) {
    FirstConnectBonus::logInFromButton(partName);
}

void FbConected::destructor() {
    // Reset before the base is torn down, so that no language change reaches relabel after that.
    languageChanges_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
