#pragma once
// Placeholder of the big shop (the dialog itself is not built yet).

#include <optional>
#include <string>

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The big shop: a placeholder that shows the layout "MENU_BIGSHOP" (or an empty panel)
/// and keeps what it was built with.
class MenuBigShop : public PlaceholderDialog {
public:
    explicit MenuBigShop(std::optional<std::string> typeStore)
        : PlaceholderDialog("MenuBigShop", "MENU_BIGSHOP"), typeStore(std::move(typeStore)) {}

    std::optional<std::string> typeStore;
};

}  // namespace nestora
