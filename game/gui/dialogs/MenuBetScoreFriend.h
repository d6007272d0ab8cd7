#pragma once
// Placeholder of the overtaken-friend score dialog (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The overtaken-friend score dialog: a placeholder that shows the layout "MENU_BET_FRIEND" (or an empty
/// panel) and keeps what it was built with; the callback runs when it has closed.
class MenuBetScoreFriend : public PlaceholderDialog {
public:
    explicit MenuBetScoreFriend(DialogData::Callback callback)
        : PlaceholderDialog("MenuBetScoreFriend", "MENU_BET_FRIEND"), callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
};

}  // namespace nestora
