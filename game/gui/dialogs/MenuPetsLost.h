#pragma once
// Placeholder of the lost-nestling offer (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The lost-nestling offer: a placeholder that shows the layout "MENU_PETS_LOST_PLAYON" (or an empty panel)
/// and keeps what it was built with.
class MenuPetsLost : public PlaceholderDialog {
public:
    MenuPetsLost() : PlaceholderDialog("MenuPetsLost", "MENU_PETS_LOST_PLAYON") {}
};

}  // namespace nestora
