/*
 * Starts the sparkle at its finish label, or at frame 1 when the lookup gives no positive frame.
 */
#include "game/gui/dialogs/elements/SplashFxBirdsIn.h"

#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

SplashFxBirdsIn::SplashFxBirdsIn() : BaseVexelGameElement(KEY, exactLayout(KEY), true, true, true, false) {
    const int start = getFrameByLabel(KEY_FINISH);
    setCurFrame(start > 0 ? start : 1);
}

}  // namespace nestora
