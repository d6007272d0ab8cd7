#pragma once
// Placeholder of the notification centre (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The notification centre: a placeholder that shows the layout "MENU_NOTIFICATION_CENTER" (or an empty
/// panel) and keeps what it was built with; the callback runs when it has closed.
class MenuNotificationCenter : public PlaceholderDialog {
public:
    explicit MenuNotificationCenter(DialogData::Callback callback)
        : PlaceholderDialog("MenuNotificationCenter", "MENU_NOTIFICATION_CENTER"),
          callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
};

}  // namespace nestora
