#pragma once
// Placeholder of the booster unlock notice (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The booster unlock notice: a placeholder that shows the layout "MENU_BUY_BUSTER" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuUnlockBooster : public PlaceholderDialog {
public:
    MenuUnlockBooster(std::optional<std::string> boosterName, DialogData::Callback callback)
        : PlaceholderDialog("MenuUnlockBooster", "MENU_BUY_BUSTER"),
          boosterName(std::move(boosterName)),
          callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    std::optional<std::string> boosterName;
    DialogData::Callback callback;
};

}  // namespace nestora
