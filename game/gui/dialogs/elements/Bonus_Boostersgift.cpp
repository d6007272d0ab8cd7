/*
 * Fills a booster offer into its button and label once the offer and both parts are there, in
 * whatever order they come. A shared counter tracks the arrivals.
 */
#include "game/gui/dialogs/elements/Bonus_Boostersgift.h"

#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

void Bonus_Boostersgift::setDataBooster(const DataBooster& offer) {
    dataBooster_ = offer;
    ++arrivals_;
}

void Bonus_Boostersgift::onNewElementAdded(const std::string& partName) {
    if (partName == "BTN_SHOP_BUSTER" || partName == "TEXT_10_ADD_3") countArrival();
}

void Bonus_Boostersgift::countArrival() {
    ++arrivals_;
    // Testing for exactly 3 makes the fill happen at most once; arrivals beyond the third change
    // nothing on screen.
    if (arrivals_ == 3 && dataBooster_) fill();
}

void Bonus_Boostersgift::fill() {
    if (auto button = part("BTN_SHOP_BUSTER"))
        if (auto booster = std::dynamic_pointer_cast<BaseBtnBooster>(button->object()))
            booster->setBoosterName(dataBooster_->name);
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_10_ADD_3", "",
                               std::to_string(dataBooster_->cout), TextDialogCreater::SET_THIS);
}

}  // namespace nestora
