#pragma once
// Placeholder of the bonus store (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The bonus store: a placeholder that shows the layout "MENU_BUY_BONUSPACK" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuBonusStore : public PlaceholderDialog {
public:
    MenuBonusStore(std::optional<std::string> amuletName, DialogData::Callback callback)
        : PlaceholderDialog("MenuBonusStore", "MENU_BUY_BONUSPACK"),
          amuletName(std::move(amuletName)),
          callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    std::optional<std::string> amuletName;
    DialogData::Callback callback;
};

}  // namespace nestora
