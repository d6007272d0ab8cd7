#pragma once
// Placeholder of the booster shop (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The booster shop: a placeholder that shows the layout "MENU_BUY_BUSTER2" (or an empty panel)
/// and keeps what it was built with. It announces "showShopBooster" when built; when it has
/// closed the callback runs, a level's saved no-combinations record brings a new booster offer
/// with it (the field stopped), and the dialog queue goes on.
class MenuBuyBooster : public PlaceholderDialog {
public:
    MenuBuyBooster(std::optional<std::string> boosterName, DialogData::Callback callback, bool restartGame,
                   std::optional<std::string> reason, std::optional<std::string> typeStore = "booster");

    std::optional<std::string> boosterName;
    DialogData::Callback callback;
    bool restartGame;
    std::optional<std::string> reason;
    std::optional<std::string> typeStore;
};

}  // namespace nestora
