#pragma once
// Placeholder of the pet naming (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The pet naming: a placeholder that shows the layout "MENU_PETSNAME" (or an empty panel)
/// and keeps what it was built with.
class MenuPetsname : public PlaceholderDialog {
public:
    explicit MenuPetsname(DialogDataPtr record)
        : PlaceholderDialog("MenuPetsname", "MENU_PETSNAME"), record(std::move(record)) {}

    DialogDataPtr record;
};

}  // namespace nestora
