#pragma once
// Placeholder of the out-of-combinations offer (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The offer of going on with a booster when the field has no move left: a placeholder that
/// shows the layout "MENU_PETS_LOST_OUTCOMBINATIONS" (or an empty panel). Whether the offer can be made
/// depends on the boosters, which are not built yet: `available` stands for that test and is false.
class MenuOutOfCombinations : public PlaceholderDialog {
public:
    static inline bool available = false;
    static bool isAvailable() { return available; }

    explicit MenuOutOfCombinations(DialogDataPtr record)
        : PlaceholderDialog("MenuOutOfCombinations", "MENU_PETS_LOST_OUTCOMBINATIONS"),
          record(std::move(record)) {}

    DialogDataPtr record;
};

}  // namespace nestora
