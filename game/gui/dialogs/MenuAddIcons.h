#pragma once
// Placeholder of the currency-pack dialog (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The currency-pack dialog: a placeholder that shows the layout "MENU_ADD_COINS" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuAddIcons : public PlaceholderDialog {
public:
    MenuAddIcons(DialogData::Callback callback, std::optional<std::string> typeStore = "STORE")
        : PlaceholderDialog("MenuAddIcons", "MENU_ADD_COINS"),
          callback(std::move(callback)),
          typeStore(std::move(typeStore)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
    std::optional<std::string> typeStore;
};

}  // namespace nestora
