/*
 * Starts playing from the constructor, with the stored data object handed to the base class.
 */
#include "game/gui/dialogs/elements/NextCube.h"

#include "game/gui/ScreenSources.h"

namespace nestora {

NextCube::NextCube()
    : BaseVexelDialog(KEY, ScreenSources::object(KEY), false, false, GuiPosition::DEFAULT,
                      GuiPosition::DEFAULT) {
    show();
}

}  // namespace nestora
