#pragma once
// Placeholder of the location-completed dialog (the dialog itself is not built yet).

#include <cstdint>

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The location-completed (or game-completed) dialog: a placeholder that shows the layout
/// "MENU_CITY_COMPLETED" (or an empty panel) and keeps its type.
class MenuCityCompleted : public PlaceholderDialog {
public:
    static constexpr int32_t LastLeveInGamme = 1;
    static constexpr int32_t LastLevelInLocation = 2;

    explicit MenuCityCompleted(int32_t type = LastLevelInLocation)
        : PlaceholderDialog("MenuCityCompleted", "MENU_CITY_COMPLETED"), type(type) {}

    int32_t type;
};

}  // namespace nestora
