/*
 * Turns an amulet name into the name of its picture part and records it before showing, since the
 * recorded names decide which parts may be added.
 */
#include "game/gui/dialogs/amulethPanel/AmuletIcons.h"

#include "game/utils/GameUtils.h"

namespace nestora {

AmuletIcons::AmuletIcons()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {}

void AmuletIcons::setName(const std::string& amuletName) {
    shownName_ = amuletName;
    const std::string partName = GameUtils::getTovikNameAmulet(amuletName);
    if (!partName.empty()) enabled_.insert(partName);
    show();
}

bool AmuletIcons::elementIsEnabledToAdd(const std::string& partName) {
    return enabled_.count(partName) > 0;
}

}  // namespace nestora
