#pragma once
// Placeholder of the won pet item (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The won pet item: a placeholder that shows the layout "MENU_PITOMEC_ITEM" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuPitomnikItem : public PlaceholderDialog {
public:
    explicit MenuPitomnikItem(DialogData::Callback callback)
        : PlaceholderDialog("MenuPitomnikItem", "MENU_PITOMEC_ITEM"), callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
};

}  // namespace nestora
