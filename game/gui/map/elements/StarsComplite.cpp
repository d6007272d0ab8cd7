/*
 * Selects the badge's picture by playing to a label made from the count, so 3 gives "stars3".
 */
#include "game/gui/map/elements/StarsComplite.h"

#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

StarsComplite::StarsComplite()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {}

void StarsComplite::setStar(int count) {
    show("stars" + std::to_string(count));
}

}  // namespace nestora
