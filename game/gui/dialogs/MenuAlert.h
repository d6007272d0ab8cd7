#pragma once
// Placeholder of the force-update alert (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The force-update alert: a placeholder that shows the layout "MENU_ADD" (or an empty panel)
/// and keeps what it was built with.
class MenuAlert : public PlaceholderDialog {
public:
    MenuAlert() : PlaceholderDialog("MenuAlert", "MENU_ADD") {}
};

}  // namespace nestora
