#pragma once
// Placeholder of the friends-help request (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The friends-help request: a placeholder that shows the layout "MENU_PLEASE_HELP2" (or an empty panel)
/// and keeps what it was built with.
class MenuPleaseHelp2 : public PlaceholderDialog {
public:
    MenuPleaseHelp2() : PlaceholderDialog("MenuPleaseHelp2", "MENU_PLEASE_HELP2") {}
};

}  // namespace nestora
