#pragma once
// Placeholder of the booster confirmation panel (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The booster confirmation panel: a placeholder that shows the layout "MENU_YES_NO" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuYesNo : public PlaceholderDialog {
public:
    MenuYesNo(std::optional<std::string> boosterName, DialogData::Callback callback, bool isSpecBlock)
        : PlaceholderDialog("MenuYesNo", "MENU_YES_NO"),
          boosterName(std::move(boosterName)),
          callback(std::move(callback)),
          isSpecBlock(isSpecBlock) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    /// The dead field may still fire the automatic rocket; cleared when a panel is cancelled.
    static inline bool needCheck = true;

    std::optional<std::string> boosterName;
    DialogData::Callback callback;
    bool isSpecBlock;
};

}  // namespace nestora
