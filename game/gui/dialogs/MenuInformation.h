#pragma once
// Placeholder of the level information notice (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The level information notice: a placeholder that shows the layout "MENU_INFORM" (or an empty
/// panel), closes by itself 2000 ms after it has shown (or earlier on Back or the dim layer)
/// and then runs the callback it was built with.
class MenuInformation : public PlaceholderDialog {
public:
    static constexpr double SHOW_MS = 2000;

    explicit MenuInformation(DialogData::Callback callback)
        : PlaceholderDialog("MenuInformation", "MENU_INFORM"), callback(std::move(callback)) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    void start() override;

    DialogData::Callback callback;
};

}  // namespace nestora
