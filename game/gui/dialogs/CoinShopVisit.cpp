/*
 * Opens the coin shop with a callback that runs the caller's function only if the owner still
 * exists.
 */
#include "game/gui/dialogs/CoinShopVisit.h"

#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

void CoinShopVisit::open(const std::shared_ptr<vexel::DisplayNode>& owner, std::function<void()> then) {
    auto record = std::make_shared<DialogData>();
    // Held weakly, so an open shop does not keep the owner alive.
    std::weak_ptr<vexel::DisplayNode> weak = owner;
    record->callback = [weak, then = std::move(then)](const std::string&) {
        if (weak.lock() && then) then();
    };
    DisplayManager::openDialog(DisplayManager::SHOW_BUY_COINS_GOLD, record);
}

}  // namespace nestora
