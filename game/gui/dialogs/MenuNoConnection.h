#pragma once
// Placeholder of the no-connection dialog (the dialog itself is not built yet).

#include <functional>

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The no-connection dialog: a placeholder that shows the layout "MENU_FIRST_SCREEN" (or an
/// empty panel).
class MenuNoConnection : public PlaceholderDialog {
public:
    MenuNoConnection() : PlaceholderDialog("MenuNoConnection", "MENU_FIRST_SCREEN") {}

    /// Once shown, closes with the callback at the end; before that, leaves the stage and
    /// calls back at once.
    void close(std::function<void()> callback) {
        if (setupDone()) {
            PlaceholderDialog::close(std::move(callback));
            return;
        }
        auto pin = shared_from_this();
        if (parent()) removeFromParent(false);
        if (callback) callback();
    }
};

}  // namespace nestora
