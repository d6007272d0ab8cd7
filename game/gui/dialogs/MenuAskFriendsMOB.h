#pragma once
// Placeholder of the ask-friends dialog (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The ask-friends dialog: a placeholder that shows the layout "MENU_ASK_FRIENDS" (or an empty panel)
/// and keeps what it was built with.
class MenuAskFriendsMOB : public PlaceholderDialog {
public:
    MenuAskFriendsMOB() : PlaceholderDialog("MenuAskFriendsMOB", "MENU_ASK_FRIENDS") {}
};

}  // namespace nestora
