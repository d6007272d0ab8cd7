#pragma once
// Placeholder of the no-lives dialog (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The no-lives dialog: a placeholder that shows the layout "MENU_NO_LIVES" (or an empty
/// panel); it queues itself and, once closed, brings the queue's next entry up.
class MenuNoLives : public PlaceholderDialog {
public:
    MenuNoLives() : PlaceholderDialog("MenuNoLives", "MENU_NO_LIVES") {}
    void start() override { startQueued(); }
};

}  // namespace nestora
