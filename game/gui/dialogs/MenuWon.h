#pragma once
// Placeholder of the won-level dialog (the dialog itself is not built yet).

#include <cstdint>
#include <memory>
#include <string>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The won-level dialog: a placeholder that shows the layout "MENU_WON" (or an empty panel)
/// and keeps what it was built with; closing it runs the callback (the level's teardown).
class MenuWon : public PlaceholderDialog {
public:
    /// The stars still to win on the level, set by the dialog manager before construction.
    static inline int32_t index = 0;

    MenuWon(std::shared_ptr<LevelInfo> levelInfo, DialogData::Callback callback, int32_t stars,
            std::string passedFriend, bool reward)
        : PlaceholderDialog("MenuWon", "MENU_WON"),
          levelInfo(std::move(levelInfo)),
          callback(std::move(callback)),
          stars(stars),
          passedFriend(std::move(passedFriend)),
          reward(reward) {
        setOnClosed([cb = this->callback] {
            if (cb) cb("");
        });
    }

    std::shared_ptr<LevelInfo> levelInfo;
    DialogData::Callback callback;
    int32_t stars;
    std::string passedFriend;  // the overtaken friend's id, empty for none
    bool reward;
};

}  // namespace nestora
