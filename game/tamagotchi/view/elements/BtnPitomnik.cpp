/*
 * Shows the map's nursery button and, on a tap, picks the one screen the player's pet is ready
 * for.
 */
#include "game/tamagotchi/view/elements/BtnPitomnik.h"

#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/view/IPetScreens.h"
#include "game/tamagotchi/view/PetLayouts.h"

namespace nestora {

BtnPitomnik::BtnPitomnik()
    : BaseVexelDialog("BTN_PITOMNIK", orientedLayout("BTN_PITOMNIK_SN"), false, false, GuiPosition::DEFAULT,
                      GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

void BtnPitomnik::enterNursery() {
    auto& screens = IPetScreens::get();
    // This check comes first because the next one reads the player's model.
    if (!Config::iam || !Config::iam->hasTamagotchi()) {
        screens.openDialog(DisplayManager::SHOW_CHOICE_BIRD);
        return;
    }
    if (Config::iam->tamagotchiModel().petName().empty()) {
        screens.openDialog(DisplayManager::SHOW_PETSNAME);
        return;
    }
    // The opening is passed to hideMap as a callback instead of being called here, so the map's
    // side decides when it runs.
    screens.hideMap([] { IPetScreens::get().openDialog(DisplayManager::SHOW_PITOMNIK); });
}

void BtnPitomnik::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PITOMNIK_BODY") enterNursery();
}

}  // namespace nestora
