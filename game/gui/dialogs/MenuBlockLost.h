#pragma once
// Placeholder of the lost-block notice (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The lost-block notice: a placeholder that shows the layout "MENU_BLOCK_LOST" (or an empty panel)
/// and keeps what it was built with.
class MenuBlockLost : public PlaceholderDialog {
public:
    MenuBlockLost() : PlaceholderDialog("MenuBlockLost", "MENU_BLOCK_LOST") {}
};

}  // namespace nestora
