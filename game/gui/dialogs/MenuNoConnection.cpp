/*
 * Runs a one-button notice that can be closed by the player or by other code. The player's way,
 * closeDialog(), may bring the map back, while close() only reports completion. _isShowed tells
 * close() whether there is an opened notice to play out or one to remove at once.
 */
#include "game/gui/dialogs/MenuNoConnection.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogInterface/SystemDialogLinks.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

MenuNoConnection::MenuNoConnection() : BaseVexelDialog(KEY, nullptr, true, true) {}

void MenuNoConnection::start() {
    show(KEY_PAUSE, [this] {
        // A notice that began hiding during its opening must not be marked as shown.
        if (typeShow != HIDE) _isShowed = true;
    });
}

void MenuNoConnection::onTouchHeader(const std::string& partName) {
    if (partName == _BTN_PINK) closeDialog();
}

void MenuNoConnection::closeDialog() {
    if (typeShow == HIDE || isDestroyed()) return;
    hide([] {
        auto& links = SystemDialogLinks::get();
        if (links.inLevel && links.inLevel() && links.showMap) links.showMap();
    });
}

void MenuNoConnection::hide(Callback callback) {
    if (typeShow == HIDE || isDestroyed()) return;
    _isShowed = false;
    BaseVexelDialog::hide(std::move(callback));
}

void MenuNoConnection::close(std::function<void()> completion) {
    if (isDestroyed()) {
        // With nothing left to close, completion still runs, so the caller can go on.
        if (completion) completion();
        return;
    }
    if (_isShowed) {
        setTouchElement(_BTN_PINK, false);
        hide(std::move(completion));
        return;
    }
    // Keeps the object alive until the end of the method, since leaving the parent may release its
    // last other owner.
    auto pin = shared_from_this();
    _isShowed = false;
    if (parent()) removeFromParent(false);
    if (!isDestroyed()) destructor();
    if (completion) completion();
}

void MenuNoConnection::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_TIPS")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   ScreenSources::text("TEXT_NO_CONNECTION"), TextDialogCreater::SET_THIS);
}

std::vector<BaseConstructor::NodePtr> MenuNoConnection::getTextFieldForAJellyButton(
    const std::string& partName) {
    return buttonLabel(*this, partName, _BTN_PINK, "TEXT_CONTINUE");
}

}  // namespace nestora
