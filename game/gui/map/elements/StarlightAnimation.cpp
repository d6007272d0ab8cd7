/*
 * Passes one key to both the base and the layout lookup, so each light colour needs only another
 * key.
 */
#include "game/gui/map/elements/StarlightAnimation.h"

#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

StarlightAnimation::StarlightAnimation(const std::string& key)
    : BaseVexelDialog(key, exactLayout(key), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT, true),
      layoutKey(key) {
    isMustRemove = false;
    show();
}

}  // namespace nestora
