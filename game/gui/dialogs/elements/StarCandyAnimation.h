#pragma once
// The gold and grey star candies that drop into the result dialogs.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

/// Plays its layout (no orientation form) once from "last" to "finish", scaled by the dialog
/// scale. Its inner container sits at the stage centre, so the element moves itself back by
/// half the stage: the layout's origin lands on the part's position.
class StarCandyAnimation : public BaseVexelDialog {
protected:
    explicit StarCandyAnimation(const std::string& key)
        : BaseVexelDialog(key, exactLayout(key), false, true, GuiPosition::CENTER, GuiPosition::CENTER) {
        show(KEY_FINISH, nullptr, "last");
        bgPosition();
    }
};

/// A won star: "STARCANDY_GOLD_ANIMATION".
class StarCandyAnimationGold : public StarCandyAnimation {
public:
    StarCandyAnimationGold() : StarCandyAnimation("STARCANDY_GOLD_ANIMATION") {}
};

/// A star not won: "STARCANDY_GREY_ANIMATION".
class StarCandyAnimationGrey : public StarCandyAnimation {
public:
    StarCandyAnimationGrey() : StarCandyAnimation("STARCANDY_GREY_ANIMATION") {}
};

}  // namespace nestora
