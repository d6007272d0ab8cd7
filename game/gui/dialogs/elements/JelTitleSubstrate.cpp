/*
 * Writes the plate's title when the layout adds its text part, so a title assigned after that
 * moment is not picked up here.
 */
#include "game/gui/dialogs/elements/JelTitleSubstrate.h"

#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

void JelTitleSubstrate::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_TITLES")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", textTileData,
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
