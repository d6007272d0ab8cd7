#pragma once
// Placeholder of the out-of-moves offer (the dialog itself is not built yet).

#include <memory>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The out-of-moves offer: a placeholder that shows the layout "MENU_YOU_ARE_OUT_OF_MOVES" (or an empty
/// panel) and keeps what it was built with.
class OutOfMoves : public PlaceholderDialog {
public:
    explicit OutOfMoves(std::shared_ptr<LevelInfo> levelInfo)
        : PlaceholderDialog("OutOfMoves", "MENU_YOU_ARE_OUT_OF_MOVES"), levelInfo(std::move(levelInfo)) {}

    std::shared_ptr<LevelInfo> levelInfo;
};

}  // namespace nestora
