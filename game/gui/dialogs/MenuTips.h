#pragma once
// Placeholder of the tip notice (the notice itself is not built yet).

#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// A short notice: a placeholder that shows the layout "MENU_TIPS" (or an empty panel) and
/// keeps what it was built with; the callback runs when it has closed.
class MenuTips : public PlaceholderDialog {
public:
    MenuTips(std::string text, bool closeOnTap = false, bool modal = false,
             DialogData::Callback callback = nullptr, bool closesItself = false)
        : PlaceholderDialog("MenuTips", "MENU_TIPS", modal),
          text(std::move(text)),
          closeOnTap(closeOnTap),
          callback(std::move(callback)),
          closesItself(closesItself) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    std::string text;
    bool closeOnTap;
    DialogData::Callback callback;
    bool closesItself;
};

}  // namespace nestora
