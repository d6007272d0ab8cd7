/*
 * Builds the panel, starts its playback at once and filters the two game service buttons by
 * platform as parts are added; other parts pass.
 */
#include "game/gui/dialogs/panels/MapGamecenter.h"

#include "game/gui/dialogs/ExactLayout.h"
#include "game/mobile/Config.h"

namespace nestora {

MapGamecenter::MapGamecenter()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show("close");
}

bool MapGamecenter::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "BTN_GAMECENTER") return Config::isIOS;
    if (partName == "BTN_GOOGLEPLAY") return !Config::isIOS;
    return true;
}

}  // namespace nestora
