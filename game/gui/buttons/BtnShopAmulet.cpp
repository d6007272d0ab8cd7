/*
 * Fills an amulet button whose layout is already showing its finish state. The holder sets the
 * amulet name, after which the two update methods read it independently, one for the icon and one
 * for the ownership marks and tooltip. Both do nothing while the name is unset or once the button
 * is destroyed.
 */
#include "game/gui/buttons/BtnShopAmulet.h"

#include "game/AssetLib.h"
#include "game/figures/UserAmuletes.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/amulethPanel/AmuletIcons.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/mobile/Config.h"

namespace nestora {

BtnShopAmulet::BtnShopAmulet() : BaseVexelElement(KEY, nullptr) {
    show(KEY_FINISH);
}

void BtnShopAmulet::setPartVisible(const std::string& partName, bool visible) {
    if (auto p = part(partName)) p->setVisible(visible);
}

void BtnShopAmulet::updateIcon() {
    if (!amulethName || isDestroyed()) return;
    auto icons = part(AMULETH_ICONS);
    if (!icons) return;
    // Outside the social interface the layout's own AmuletIcons element switches the picture;
    // otherwise the holder's content is replaced below.
    if (!Config::isSocialGUI) {
        if (auto element = std::dynamic_pointer_cast<AmuletIcons>(icons->object()))
            element->setName(*amulethName);
        return;
    }
    auto picture = AssetLib::getAmulet(*amulethName);
    // Checked before the holder is emptied, so a missing picture leaves the previous icon in
    // place.
    if (!picture) return;
    picture->setName(AMULETH_ICONS + "__" + *amulethName);
    picture->setPivotX(picture->width() / 2);
    picture->setPivotY(picture->height() / 2);
    icons->removeChildren(0, -1, true);
    icons->addChild(picture);
    icons->setTouchable(true);
}

void BtnShopAmulet::updateIndicatorIcon() {
    if (!amulethName || isDestroyed()) return;
    const bool owned = UserAmuletes::ownsAmulet(*amulethName);
    setPartVisible("TRUE_INDICATOR_BODY", owned);
    for (const char* mark : {"BUSTER_PLUS_BODY", "BUBBLE_GREEN", "BUSTER_GREEN_FIELD", "BTN_PINK_BODY"})
        setPartVisible(mark, !owned);
    // Removed in both cases, so repeated calls do not stack tooltips and a newly bought amulet
    // loses its own.
    Tooltip::deleteToolTipByDisplayObject(this);
    if (!owned)
        Tooltip::addToolTipOnDisplayObject(shared_from_this(), ScreenSources::text("name_" + *amulethName),
                                           ScreenSources::text("desc_" + *amulethName));
}

}  // namespace nestora
