/*
 * Plays the looping clip and thins it on low-end devices, where copies such as "BUBBLE_FX12__3"
 * are dropped along with the plain name.
 */
#include "game/gui/game/FlowerAction.h"

#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/game/JsonAnimatedBlock.h"
#include "game/utils/DeviceInfo.h"

namespace nestora {

FlowerAction::FlowerAction() : ElementIngame("FLOWER_ACTION", exactLayout("FLOWER_ACTION"), true, true) {}

bool FlowerAction::elementIsEnabledToAdd(const std::string& partName) {
    if (!DeviceInfo::instance().isLowDevice()) return true;
    return partName.substr(0, partName.find("__")) != "BUBBLE_FX12";
}

}  // namespace nestora
