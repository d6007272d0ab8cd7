#pragma once
// Placeholder of the holiday booster gift (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The holiday booster gift: a placeholder that shows the layout "MENU_NEWYEAR_PRESENT" (or an empty panel)
/// and keeps what it was built with.
class MenuNewYearBooster : public PlaceholderDialog {
public:
    MenuNewYearBooster() : PlaceholderDialog("MenuNewYearBooster", "MENU_NEWYEAR_PRESENT") {}
};

}  // namespace nestora
