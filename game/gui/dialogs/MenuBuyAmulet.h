#pragma once
// Placeholder of the amulet purchase (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"
#include "game/gui/utils/WindowMonitor.h"

namespace nestora {

/// The amulet purchase: a placeholder that shows the layout "MENU_BUY_AMULETH" (or an empty panel)
/// and keeps what it was built with; when it has closed the callback runs and the dialog
/// queue goes on.
class MenuBuyAmulet : public PlaceholderDialog {
public:
    MenuBuyAmulet(std::optional<std::string> amuletName, DialogData::Callback callback)
        : PlaceholderDialog("MenuBuyAmulet", "MENU_BUY_AMULETH"),
          amuletName(std::move(amuletName)),
          callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
            // Whatever waits in the dialog queue (a start dialog that stepped aside) comes back.
            WindowMonitor::removeStack();
            WindowMonitor::activedialog();
        });
    }

    std::optional<std::string> amuletName;
    DialogData::Callback callback;
};

}  // namespace nestora
