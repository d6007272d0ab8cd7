/*
 * Sizes a bar picture to a value and writes the number beside it, measuring the full bar at the
 * first call.
 */
#include "game/tamagotchi/view/elements/BarTamagohick.h"

#include <algorithm>
#include <cmath>

#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

void BarTamagohick::calculate(BaseConstructor& dialog, const std::string& barPart,
                              const std::string& textPart, double value) {
    auto bar = dialog.part(barPart);
    if (!bar) return;
    // NaN is tested apart because std::clamp would pass it through.
    value = std::isnan(value) ? 0 : std::clamp(value, 0.0, 100.0);
    // A negative width means not measured yet. Later calls must not measure, as the bar is already
    // shortened by then.
    if (width_ < 0) {
        width_ = bar->width();
        x_ = bar->x();
    }
    const double shown = width_ * value / 100;
    bar->setWidth(shown);
    // Moves the bar by half of what it lost, which holds the left edge of a centred picture: full
    // width 200 at x 100 and value 25 give width 50 at x 25.
    bar->setX(x_ - (width_ - shown) / 2);
    if (dialog.part(textPart))
        TextDialogCreater::setText(dialog.dialog().get(), dialog.dialogKey, textPart, "",
                                   std::to_string(static_cast<int>(std::ceil(value))),
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
