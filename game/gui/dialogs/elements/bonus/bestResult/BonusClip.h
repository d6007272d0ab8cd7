#pragma once
// The tag of the best-result bonus scene.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BIRD_BONUS_CLIP": the bonus amount ("TEXT_BONUS_VOLUME" with `BalanceData::for_bestResult`
/// in its placeholder); plays once.
class BonusClip : public BaseVexelDialog {
public:
    BonusClip();
    void onNewElementAdded(const std::string& partName) override;
};

}  // namespace nestora
