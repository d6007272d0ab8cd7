#pragma once
// The map menu (layout "MENU_MAP"), as far as the root screen needs it until it is built.

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Placeholder of the map menu: an empty group where the menu's layout will stand.
class MapMenu : public vexel::DisplayGroup {
public:
    static constexpr const char* LAYOUT = "MENU_MAP";
    MapMenu() { setName(LAYOUT); }
};

}  // namespace nestora
