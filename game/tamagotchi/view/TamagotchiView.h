#pragma once
// Placeholder of the pet nursery screen (the screen itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/mobile/Config.h"

namespace nestora {

/// The pet nursery: a placeholder that shows the layout "MENU_PITOMNIK" (or an empty panel)
/// and marks the pet screen active from its start until it is destroyed.
class TamagotchiView : public PlaceholderDialog {
public:
    TamagotchiView() : PlaceholderDialog("TamagotchiView", "MENU_PITOMNIK") {}

    void start() override {
        Config::isTamagotchi = true;
        PlaceholderDialog::start();
    }
    void destructor() override {
        if (isMustRemove && !isDestroyed()) Config::isTamagotchi = false;
        PlaceholderDialog::destructor();
    }
};

}  // namespace nestora
