/*
 * Shows the update notice and keeps it up, since its hide and close overrides do nothing. A tap on
 * the button goes through SystemDialogLinks, a set of optional callbacks, to the store page or to
 * a native message. The description and the button label get their texts as their parts are added.
 */
#include "game/gui/dialogs/MenuAlert.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogInterface/SystemDialogLinks.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

MenuAlert::MenuAlert() : BaseVexelDialog(KEY, nullptr, true, true) {}

void MenuAlert::start() {
    show(KEY_FINISH);
}

void MenuAlert::hide(Callback) {}

void MenuAlert::onTouchHeader(const std::string& partName) {
    if (partName != _BTN_OK) return;
    auto& links = SystemDialogLinks::get();
    // An unset isInternet counts as offline, so the tap then leads to the message, if that link is
    // set.
    if (links.isInternet && links.isInternet()) {
        if (links.openStorePage) links.openStorePage();
        return;
    }
    if (links.nativeMessage)
        links.nativeMessage(ScreenSources::text("connect_to_network"),
                            ScreenSources::text("TEXT_NO_CONNECTION"), "OK");
}

void MenuAlert::onNewElementAdded(const std::string& partName) {
    if (partName == _DESCRIPTION)
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   ScreenSources::text("force_update_text"), TextDialogCreater::SET_THIS);
    else if (partName == _BTN_LABEL)
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   ScreenSources::text("force_update_btn"), TextDialogCreater::SET_THIS);
}

std::vector<BaseConstructor::NodePtr> MenuAlert::getTextFieldForAJellyButton(const std::string& partName) {
    return buttonLabel(*this, partName, _BTN_OK, _BTN_LABEL);
}

}  // namespace nestora
