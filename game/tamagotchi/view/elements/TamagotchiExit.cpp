/*
 * A small dialog that shows itself as soon as it is built and turns a touch on its BTN_TO_MAP part
 * into a call to TamagotchiView::exitToMap.
 */
#include "game/tamagotchi/view/elements/TamagotchiExit.h"

#include "game/tamagotchi/view/PetLayouts.h"
#include "game/tamagotchi/view/TamagotchiView.h"

namespace nestora {

TamagotchiExit::TamagotchiExit()
    : BaseVexelDialog("BTN_PITOMNIK_EXIT", orientedLayout("BTN_PITOMNIK_EXIT_SN"), false, false,
                      GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

void TamagotchiExit::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_TO_MAP") TamagotchiView::exitToMap();
}

}  // namespace nestora
