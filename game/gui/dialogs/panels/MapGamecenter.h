#pragma once
// The leaderboard button of the map's indicator panel.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Plays "MAP_GAMECENTERS" (no orientation form) once to "close", with the button of the
/// platform's game service only: "BTN_GAMECENTER" on iOS, "BTN_GOOGLEPLAY" elsewhere. Its taps
/// travel on to the indicator panel, which opens the leaderboard. Built not modal and placed
/// from its own origin like the panels beside it: a dim layer would darken and block the map.
class MapGamecenter : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MAP_GAMECENTERS";

    MapGamecenter();

    bool elementIsEnabledToAdd(const std::string& partName) override;
};

}  // namespace nestora
