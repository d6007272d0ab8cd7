#pragma once
// Placeholder of the daily bonus (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The daily bonus: a placeholder that shows the layout "MENU_DAILY_BONUS" (or an empty panel)
/// and keeps what it was built with.
class DailyBonus : public PlaceholderDialog {
public:
    DailyBonus() : PlaceholderDialog("DailyBonus", "MENU_DAILY_BONUS") {}
};

}  // namespace nestora
