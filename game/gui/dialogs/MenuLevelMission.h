#pragma once
// Placeholder of the level mission banner (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The level mission banner: a placeholder that shows the layout "MENU_LEVEL_MISSION" (or an empty panel)
/// and keeps what it was built with; the callback runs when it has closed.
class MenuLevelMission : public PlaceholderDialog {
public:
    explicit MenuLevelMission(DialogData::Callback callback)
        : PlaceholderDialog("MenuLevelMission", "MENU_LEVEL_MISSION", false), callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    DialogData::Callback callback;
};

}  // namespace nestora
