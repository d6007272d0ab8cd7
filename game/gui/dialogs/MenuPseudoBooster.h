#pragma once
// Placeholder of the shuffle offer (the dialog itself is not built yet).

#include <cstdint>

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The shuffle offer: a placeholder that shows the layout "MENU_SHUFFLE" (or an empty panel).
/// The offer is made on no level, so the dialog manager never builds it.
class MenuPseudoBooster : public PlaceholderDialog {
public:
    static bool isAvailable(int32_t /*mapLevel*/, int32_t /*extra*/ = -1) { return false; }

    explicit MenuPseudoBooster(DialogDataPtr record)
        : PlaceholderDialog("MenuPseudoBooster", "MENU_SHUFFLE"), record(std::move(record)) {}

    DialogDataPtr record;
};

}  // namespace nestora
