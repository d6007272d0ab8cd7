/*
 * Plays a looping sale decoration whose colour depends on the offer and whose label carries the
 * sale figure. Both values are read while parts are being added, so setData has to run before
 * that.
 */
#include "game/gui/dialogs/elements/Balloons.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

namespace {
bool isGreen(const std::string& name) {
    return name == "BONUS_GREEN_LENTA" || name.rfind("BONUS_BALL_GREEN__", 0) == 0;
}
bool isRed(const std::string& name) {
    return name == "BONUS_RED_LENTA" || name.rfind("BONUS_BALL_RED__", 0) == 0;
}
}  // namespace

Balloons::Balloons()
    : BaseVexelDialog("BALOONS1", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL, true) {
    show(KEY_FINISH);
}

void Balloons::setData(int32_t saleFigure, int32_t offer) {
    sale = std::to_string(saleFigure);
    nomber = offer;
}

bool Balloons::elementIsEnabledToAdd(const std::string& name) {
    // Green and red exclude each other: offer 3 drops the green parts, any other number drops the
    // red ones, and parts of neither group stay.
    if (isGreen(name)) return nomber != 3;
    if (isRed(name)) return nomber == 3;
    return true;
}

void Balloons::onNewElementAdded(const std::string& name) {
    if (name == "TEXT_SKIDKA_VOLUME")
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", ScreenSources::textWith(name, sale),
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
