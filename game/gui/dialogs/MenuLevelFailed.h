#pragma once
// Placeholder of the level-failed dialog (the dialog itself is not built yet).

#include <cstdint>
#include <memory>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogInterface/IStartGame.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The level-failed dialog: a placeholder that shows the layout "MENU_LEVEL_FAILED" (or an
/// empty panel) and queues itself. Closing it runs the callback (the level's teardown). Its
/// `initGame` is the replay: it marks the replay, closes, keeps the map down for the teardown,
/// runs the teardown and, once the level screen reports "playWindowDestroyed", starts the
/// same level again.
class MenuLevelFailed : public PlaceholderDialog, public IStartGame {
public:
    MenuLevelFailed(std::shared_ptr<LevelInfo> levelInfo, DialogData::Callback callback);

    void start() override { startQueued(); }
    void initGame() override;

    std::shared_ptr<LevelInfo> levelInfo;
    DialogData::Callback callback;
    int32_t location = 0;
    int32_t level = 0;

private:
    bool replaying_ = false;
};

}  // namespace nestora
