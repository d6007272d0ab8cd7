/*
 * Queues a notice through QueuedNotice, fills its two texts as the parts arrive, and on dismissal
 * tells the game to go on before the notice has finished closing.
 */
#include "game/gui/dialogs/MenuBlockLost.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/QueuedNotice.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

MenuBlockLost::MenuBlockLost() : BaseVexelDialog(KEY, nullptr, true, true) {}

void MenuBlockLost::start() {
    QueuedNotice::queue(*this);
}

void MenuBlockLost::closeDialog() {
    if (closing_ || isDestroyed()) return;
    // Set before the event goes out, so a listener that calls closeDialog() in turn is stopped by
    // the guard, and a second tap during the closing sends nothing.
    closing_ = true;
    // The field goes on at once; the notice plays its closing meanwhile.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::BLOCK_LOST_CONTINUE);
    QueuedNotice::close(*this);
}

void MenuBlockLost::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK" || partName == "BTN_CLOSE_BODY") closeDialog();
}

void MenuBlockLost::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_BLOCK_LOST", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    else if (partName == "TEXT_WHEN_THERE_NO_BLOCKS")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", "TEXT_WHEN_THERE_NO_BLOCKS2",
                                   TextDialogCreater::UPDATE);
}

}  // namespace nestora
