#pragma once
// Placeholder of the long-time-no-purchase discount (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The long-time-no-purchase discount: a placeholder that shows the layout "MENU_GIVEDISCOUNT" (or an empty
/// panel) and keeps what it was built with; the callback runs when it has closed.
class MenuGiveDiscount : public PlaceholderDialog {
public:
    explicit MenuGiveDiscount(DialogData::Callback callback)
        : PlaceholderDialog("MenuGiveDiscount", "MENU_GIVEDISCOUNT"), callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
    /// The won dialog has opened the offer since the application started.
    static inline bool shownInThisSession = false;
    static void resetForTests() { shownInThisSession = false; }
};

}  // namespace nestora
