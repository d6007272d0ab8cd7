#include "game/gui/dialogs/MenuLevelFailed.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/mobile/Config.h"

namespace nestora {

MenuLevelFailed::MenuLevelFailed(std::shared_ptr<LevelInfo> info, DialogData::Callback cb)
    : PlaceholderDialog("MenuLevelFailed", "MENU_LEVEL_FAILED"),
      levelInfo(std::move(info)),
      callback(std::move(cb)) {
    if (Config::iam) {
        location = Config::iam->lastLocaton();
        level = Config::iam->lastLevl();
    }
    setOnClosed([this] {
        // A replay runs the teardown itself.
        if (!replaying_ && callback) callback("");
    });
}

void MenuLevelFailed::initGame() {
    if (replaying_ || typeShow == HIDE) return;
    replaying_ = true;
    Config::isReplay = true;
    close();
    DisplayManager::SHOW_MAP_ON_PLAY_WINDOW_DESTROYED = false;
    // The listener outlives the dialog: the teardown ends after the dialog has gone.
    auto token = std::make_shared<vexel::Subscription>();
    const int32_t loc = location, lvl = level;
    *token = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::PLAY_WINDOW_DESTROYED, [loc, lvl, token](const GameEvent&) {
            auto keep = token;
            keep->reset();
            DisplayManager::getInstance().addPlayWindow(loc, lvl);
        });
    if (callback) callback("");
}

}  // namespace nestora
