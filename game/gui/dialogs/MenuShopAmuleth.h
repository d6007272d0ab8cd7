#pragma once
// Placeholder of the amulet shop (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The amulet shop: a placeholder that shows the layout "MENU_SHOP_AMULETH" (or an empty panel)
/// and keeps what it was built with.
class MenuShopAmuleth : public PlaceholderDialog {
public:
    MenuShopAmuleth() : PlaceholderDialog("MenuShopAmuleth", "MENU_SHOP_AMULETH") {}
};

}  // namespace nestora
