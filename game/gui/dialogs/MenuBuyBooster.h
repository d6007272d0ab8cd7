#pragma once
// Placeholder of the booster shop (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"
#include "game/gui/utils/WindowMonitor.h"

namespace nestora {

/// The booster shop: a placeholder that shows the layout "MENU_BUY_BUSTER2" (or an empty panel)
/// and keeps what it was built with; when it has closed the callback runs and the dialog
/// queue goes on.
class MenuBuyBooster : public PlaceholderDialog {
public:
    MenuBuyBooster(std::optional<std::string> boosterName, DialogData::Callback callback, bool restartGame,
                   std::optional<std::string> reason, std::optional<std::string> typeStore = "booster")
        : PlaceholderDialog("MenuBuyBooster", "MENU_BUY_BUSTER2"),
          boosterName(std::move(boosterName)),
          callback(std::move(callback)),
          restartGame(restartGame),
          reason(std::move(reason)),
          typeStore(std::move(typeStore)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
            // Whatever waits in the dialog queue (a start dialog that stepped aside) comes back.
            WindowMonitor::removeStack();
            WindowMonitor::activedialog();
        });
    }

    std::optional<std::string> boosterName;
    DialogData::Callback callback;
    bool restartGame;
    std::optional<std::string> reason;
    std::optional<std::string> typeStore;
};

}  // namespace nestora
