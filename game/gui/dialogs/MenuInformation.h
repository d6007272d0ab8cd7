#pragma once
// Placeholder of the level information notice (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The level information notice: a placeholder that shows the layout "MENU_INFORM" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuInformation : public PlaceholderDialog {
public:
    explicit MenuInformation(DialogData::Callback callback)
        : PlaceholderDialog("MenuInformation", "MENU_INFORM"), callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
};

}  // namespace nestora
