#pragma once
// Placeholder of the booster shop (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The booster shop: a placeholder that shows the layout "MENU_BUY_BUSTER2" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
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
        });
    }

    std::optional<std::string> boosterName;
    DialogData::Callback callback;
    bool restartGame;
    std::optional<std::string> reason;
    std::optional<std::string> typeStore;
};

}  // namespace nestora
