#pragma once
// Placeholder of the pet species choice (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The pet species choice: a placeholder that shows the layout "MENU_CHOICEBIRD" (or an empty panel)
/// and keeps what it was built with.
class MenuChoiceBirds : public PlaceholderDialog {
public:
    MenuChoiceBirds() : PlaceholderDialog("MenuChoiceBirds", "MENU_CHOICEBIRD") {}
};

}  // namespace nestora
