#include "game/gui/dialogs/MenuStart.h"

#include "game/gui/DisplayManager.h"
#include "game/gui/utils/WindowMonitor.h"

namespace nestora {

void MenuStart::initGame() {
    const int32_t loc = location, lvl = level;
    close([loc, lvl] { DisplayManager::getInstance().addPlayWindow(loc, lvl); });
}

void MenuStart::onTouchHeader(const std::string& partName) {
    PlaceholderDialog::onTouchHeader(partName);
    if (partName == "BTN_PINK") initGame();
}

void MenuStart::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    PlaceholderDialog::destructor();
    WindowMonitor::removeAll();
}

}  // namespace nestora
