#include "game/gui/dialogs/MenuBuyBooster.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"

namespace nestora {

namespace {

void stopFieldInLevel() {
    if (!Config::isIngame) return;
    if (auto field = Field::instance()) field->stop();
}

}  // namespace

MenuBuyBooster::MenuBuyBooster(std::optional<std::string> name, DialogData::Callback cb, bool restart,
                               std::optional<std::string> why, std::optional<std::string> store)
    : PlaceholderDialog("MenuBuyBooster", "MENU_BUY_BUSTER2"),
      boosterName(std::move(name)),
      callback(std::move(cb)),
      restartGame(restart),
      reason(std::move(why)),
      typeStore(std::move(store)) {
    // The field is not stopped here: without the shop's own close (which restarts it) a shop
    // opened from the level's carousel would leave the level standing.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_SHOP_BOOSTER);
    setOnClosed([cb = this->callback] {
        if (cb) cb("");
        // A dead field's offer stepped aside for the shop: it comes back with the same record.
        if (Config::isIngame && MenuOutOfCombinations::savedDialogData) {
            stopFieldInLevel();
            DisplayManager::openDialog(DisplayManager::SHOW_OUT_OF_COMBINATIONS,
                                       MenuOutOfCombinations::savedDialogData);
        }
        // Whatever waits in the dialog queue (a start dialog that stepped aside) comes back.
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

}  // namespace nestora
