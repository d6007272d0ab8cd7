#pragma once
// Placeholder of the level-start dialog (the dialog itself is not built yet).

#include <cstdint>

#include "game/gui/dialogInterface/IStartGame.h"
#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The level-start dialog: a placeholder that shows the layout "MENU_START" (or an empty
/// panel). It queues itself in the dialog queue and empties the queue when destroyed; its
/// `initGame` (its play button "BTN_PINK") closes it and, once closed, starts its level through
/// the dialog manager.
class MenuStart : public PlaceholderDialog, public IStartGame {
public:
    MenuStart(int32_t location, int32_t level)
        : PlaceholderDialog("MenuStart", "MENU_START"), location(location), level(level) {}

    void start() override { startQueued(); }
    void initGame() override;
    /// The play button ("BTN_PINK") starts the level; other parts are logged.
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

    int32_t location;
    int32_t level;
};

}  // namespace nestora
