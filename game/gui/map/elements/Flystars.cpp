/*
 * Clears the removal flag before starting the show; the owner sets it again before destroying the
 * stars.
 */
#include "game/gui/map/elements/Flystars.h"

#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

Flystars::Flystars()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT, true) {
    isMustRemove = false;
    show();
}

}  // namespace nestora
