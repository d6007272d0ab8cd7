#pragma once
// Placeholder of the wheel prize (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The wheel prize: a placeholder that shows the layout "MENU_CHUDO_PRIZE" (or an empty panel)
/// and keeps what it was built with.
class MenuWonWheel : public PlaceholderDialog {
public:
    MenuWonWheel() : PlaceholderDialog("MenuWonWheel", "MENU_CHUDO_PRIZE") {}
};

}  // namespace nestora
