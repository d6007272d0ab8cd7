#pragma once
// Placeholder of the bonus tasks (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The bonus tasks: a placeholder that shows the layout "MENU_BONUSES" (or an empty panel)
/// and keeps what it was built with.
class MenuBonuses : public PlaceholderDialog {
public:
    MenuBonuses() : PlaceholderDialog("MenuBonuses", "MENU_BONUSES") {}
};

}  // namespace nestora
