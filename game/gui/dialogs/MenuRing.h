#pragma once
// Placeholder of the wheel of fortune (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The wheel of fortune: a placeholder that shows the layout "MENU_RING" (or an empty panel)
/// and keeps what it was built with.
class MenuRing : public PlaceholderDialog {
public:
    MenuRing() : PlaceholderDialog("MenuRing", "MENU_RING") {}
};

}  // namespace nestora
