#pragma once
// Placeholder of the passed-friend dialog (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The passed-friend dialog: a placeholder that shows the layout "MENU_PASSED_FRIEND" (or an
/// empty panel); it queues itself without bringing the queue up: the map's avatar gives the go.
class MenuBetLevelFriend : public PlaceholderDialog {
public:
    MenuBetLevelFriend() : PlaceholderDialog("MenuBetLevelFriend", "MENU_PASSED_FRIEND") {}
    void start() override { startQueued(false); }
};

}  // namespace nestora
