/*
 * Passes a need's value to its bar and, when the element is shown, opens it to touches and
 * attaches its tooltip.
 */
#include "game/tamagotchi/view/elements/TamagotchiIndikator.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/tamagotchi/view/IPetScreens.h"

namespace nestora {

TamagotchiIndikator::TamagotchiIndikator(const std::string& key, std::string tooltipKey)
    : OneLayoutElement(key), tooltipKey_(std::move(tooltipKey)) {}

void TamagotchiIndikator::setProgress(double value) {
    _progress = value;
    bar_.calculate(*this, "PITOMNIK_INDIKATOR_ADD1", "TEXT_PERCENT", value);
}

void TamagotchiIndikator::onShown() {
    setBtnAnimationEnabled(false);
    setTouchable(true);
    setTouchAllElemetns();
    // shared_from_this works only once a shared_ptr owns the element, so this step cannot move
    // into the constructor.
    Tooltip::addToolTipOnDisplayObject(shared_from_this(), ScreenSources::text(tooltipKey_), "", true);
}

void TamagotchiEatIndikator::onShown() {
    IPetScreens::get().addTutorial(1, 3, shared_from_this());
    TamagotchiIndikator::onShown();
}

}  // namespace nestora
