/*
 * Shows a single item icon by refusing the parts with other names.
 */
#include "game/tamagotchi/view/elements/PopupItem.h"

#include "game/utils/GameUtils.h"

namespace nestora {

PopupItem::PopupItem()
    : BaseVexelDialog("POPUP_PETITEM", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

void PopupItem::setName(const std::string& boosterName) {
    iconName_ = GameUtils::getNameForPitonmik(boosterName);
}

bool PopupItem::elementIsEnabledToAdd(const std::string& partName) {
    // The name has to be set before the parts are added; until then it is empty and matches no
    // named part.
    return partName == iconName_;
}

}  // namespace nestora
