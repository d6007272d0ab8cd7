/*
 * Plays the bonus tag and fills in its amount when the text part is reported.
 */
#include "game/gui/dialogs/elements/bonus/bestResult/BonusClip.h"

#include "game/figures/BalanceData.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

BonusClip::BonusClip()
    : BaseVexelDialog("BIRD_BONUS_CLIP", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH);
}

void BonusClip::onNewElementAdded(const std::string& name) {
    // The text can only be written once its part exists, so it is set here and not in the
    // constructor; other parts are left as built.
    if (name == "TEXT_BONUS_VOLUME")
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "",
                                   ScreenSources::textWith(name, std::to_string(BalanceData::for_bestResult)),
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
