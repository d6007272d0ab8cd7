/*
 * Sets the notice's fixed text when the layout adds its text part, so the dialogs holding it need
 * not supply one.
 */
#include "game/gui/dialogs/elements/NetworkConnection.h"

#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

void NetworkConnection::onNewElementAdded(const std::string& partName) {
    if (partName == TEXT_PART)
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", TEXT_KEY,
                                   TextDialogCreater::UPDATE);
}

}  // namespace nestora
