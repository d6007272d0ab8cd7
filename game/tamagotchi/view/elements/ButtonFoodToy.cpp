/*
 * Shows one food or toy button on a fixed frame and keeps its number up to date. The icon part
 * that the frame brings in decides which item the button stands for. The number is written again
 * when the icon or the text part arrives and when the booster counts change.
 */
#include "game/tamagotchi/view/elements/ButtonFoodToy.h"

#include <map>

#include "game/config/BoosterType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiModel.h"

namespace nestora {

ButtonFoodToy::ButtonFoodToy(int32_t n)
    : BaseVexelDialog("BTN_FOOD_TOY", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      frame(n) {
    countChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_BOOSTER_COUNT, [this](const GameEvent&) { updateCount(); });
    // Its frame is drawn by its first pass on the stage, still.
    if (layout() && layout()->hasFrame(frame)) {
        // The current and the stop frame are the same, so the frame passes draw this frame and go
        // no further.
        curFrame_ = frame;
        stopTick = frame;
        resumeFramePasses();
    }
}

std::string ButtonFoodToy::itemOfIcon(const std::string& partName) {
    static const std::map<std::string, std::string> items = {
        {"ICON_TOY1", BoosterType::TOY_BUBBLES}, {"ICON_TOY2", BoosterType::TOY_MARKER},
        {"ICON_TOY3", BoosterType::TOY_BALL},    {"ICON_TOY4", BoosterType::TOY_SKATES},
        {"ICON_FOOD1", BoosterType::FOOD_APPLE}, {"ICON_FOOD2", BoosterType::FOOD_SUSHI},
        {"ICON_FOOD3", BoosterType::FOOD_SALAD}, {"ICON_FOOD4", BoosterType::FOOD_CAKE}};
    const auto it = items.find(partName);
    // An empty result tells onNewElementAdded that the part is no item icon.
    return it == items.end() ? std::string() : it->second;
}

void ButtonFoodToy::onNewElementAdded(const std::string& partName) {
    if (const std::string item = itemOfIcon(partName); !item.empty()) {
        boosterType = item;
        updateCount();
    } else if (partName == "TEXT_NUM") {
        updateCount();
    }
}

void ButtonFoodToy::updateCount() {
    // The icon and the number part may arrive in either order; nothing is written until both are
    // there.
    if (boosterType == NO_TYPE || !part("TEXT_NUM")) return;
    int32_t count = UserBoosters::getCountByName(boosterType);
    // Items on the scene still count as owned, so they are taken off: 5 owned with 2 placed shows
    // 3.
    if (Config::iam) count -= Config::iam->tamagotchiModel().getItemsCountById(boosterType);
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_NUM", "",
                               ScreenSources::textWith("TEXT_NUM", std::to_string(count)),
                               TextDialogCreater::SET_THIS);
}

void ButtonFoodToy::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // Ends the listening first, so that no count change reaches a button whose parts are going.
    countChanged_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
