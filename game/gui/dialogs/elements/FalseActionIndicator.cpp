/*
 * Opens the clip under its exact key and at once asks for the pause state.
 */
#include "game/gui/dialogs/elements/FalseActionIndicator.h"

#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

FalseActionIndicator::FalseActionIndicator()
    : BaseVexelGameElement(KEY, exactLayout(KEY), true, true, true, false) {
    show(KEY_PAUSE);
}

}  // namespace nestora
