/*
 * Builds a small invite button whose caption can differ by social network. The caption is replaced
 * as its part is added, touch and tooltip are switched on in showActiveState(), and a tap ends in
 * the network's invite window.
 */
#include "game/gui/dialogs/elements/PanelAddFrendsSn.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora {

PanelAddFrendsSn::PanelAddFrendsSn()
    : BaseVexelDialog(KEY, nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH);
}

void PanelAddFrendsSn::onNewElementAdded(const std::string& partName) {
    if (partName != "TEXT_ADD_FRIEND") return;
    // The key is built from the active network's code, so a new network needs no change here, just
    // a text under its own key.
    const std::string key = "TEXT_ADD_FRIEND_" + KroSocApi::network;
    const std::string own = ScreenSources::text(key);
    // A language without the network's own text answers the key itself or nothing.
    if (!own.empty() && own != key)
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", own, TextDialogCreater::SET_THIS);
}

void PanelAddFrendsSn::showActiveState() {
    BaseVexelDialog::showActiveState();
    // Both the part and the picture inside it are made touchable, since the tap area is the two
    // together.
    if (auto area = part("SUBSTRATE_ADD_FRIEND")) {
        area->setTouchable(true);
        if (auto picture = area->object()) picture->setTouchable(true);
    }
    // The tooltip is tied to this object through shared_from_this(), which cannot be used while
    // the constructor is still running.
    Tooltip::addToolTipOnDisplayObject(shared_from_this(), ScreenSources::text("TEXT_ADD_FRIENDS"),
                                       ScreenSources::text("TEXT_ADD_FRIENDS_AND_ERN"));
}

std::vector<BaseConstructor::NodePtr> PanelAddFrendsSn::getTextFieldForAJellyButton(
    const std::string& partName) {
    return buttonLabel(*this, partName, "SUBSTRATE_ADD_FRIEND", "TEXT_ADD_FRIEND");
}

void PanelAddFrendsSn::onTouchHeader(const std::string& partName) {
    if (partName != "SUBSTRATE_ADD_FRIEND") return;
    // Full screen is left first, before the invite window is asked for. Without an active network
    // interface the tap does nothing more.
    FullscreenButtonHandler::exitFullscreen();
    if (KroSocApi::api) KroSocApi::api->showInviteWindow();
}

}  // namespace nestora
