#pragma once
// Placeholder of the lost-block notice (the dialog itself is not built yet).

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The lost-block notice: a placeholder that shows the layout "MENU_BLOCK_LOST" (or an empty panel)
/// and, once closed, sends "blockLostContinue" so that the field settles.
class MenuBlockLost : public PlaceholderDialog {
public:
    MenuBlockLost() : PlaceholderDialog("MenuBlockLost", "MENU_BLOCK_LOST") {
        setOnClosed([] {
            VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::BLOCK_LOST_CONTINUE);
        });
    }
};

}  // namespace nestora
