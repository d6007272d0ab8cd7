#pragma once
// Placeholder of the quit dialog (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The quit dialog: a placeholder that shows the layout "MENU_QUIT" (or an empty panel)
/// and keeps what it was built with.
class MenuQuit : public PlaceholderDialog {
public:
    MenuQuit() : PlaceholderDialog("MenuQuit", "MENU_QUIT") {}
};

}  // namespace nestora
