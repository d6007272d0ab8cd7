#pragma once
// Placeholder of the ask-friends dialog (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/WindowMonitor.h"

namespace nestora {

/// The ask-friends dialog: a placeholder that shows the layout "MENU_ASK_FRIENDS" (or an empty panel)
/// and keeps what it was built with; closing it steps the dialog queue on.
class MenuAskFriendsMOB : public PlaceholderDialog {
public:
    MenuAskFriendsMOB() : PlaceholderDialog("MenuAskFriendsMOB", "MENU_ASK_FRIENDS") {
        // Whoever stepped aside for it (the no-lives dialog's entry) comes back when it closes.
        setOnClosed([] {
            WindowMonitor::removeStack();
            WindowMonitor::activedialog();
        });
    }
};

}  // namespace nestora
