#pragma once
// The motion track of the best-result bonus scene.

#include <memory>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BIRD_BONUS2": builds no parts of its own; every display frame it moves the live scene's
/// bird and tag ("BIRD_SMALL_GREEN", "BIRD_BONUS_CLIP") as its current frame places them, then
/// steps on. It loops over frames 1 to count - 1 and runs until the layout holding it goes.
class BonusBestScore2 : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BIRD_BONUS2";

    BonusBestScore2();
    bool elementIsEnabledToAdd(const std::string&) override { return false; }
    void tick() override;

private:
    std::weak_ptr<vexel::DisplayNode> bird_;
    std::weak_ptr<vexel::DisplayNode> clip_;
};

}  // namespace nestora
