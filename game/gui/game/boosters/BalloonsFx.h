#pragma once
// The ball booster's effect: balloons of the target's colour burst over the cell.

#include <string>
#include <vector>

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// The balloons ("BUBBLE_ACTIVATE", looked up as written; parts stand at their layout
/// coordinates, uncentred). A part shows exactly when its name contains the target's colour
/// (every part for a target without colour); a new target updates the balloons at once. The
/// middle callback runs at frame 40 of the action.
class BalloonsFx : public BoosterEffectClip {
public:
    explicit BalloonsFx(const std::shared_ptr<Block>& target = nullptr);

    void changeBlock(const std::shared_ptr<Block>& block) override;
    void action(Callback finish, MiddleCallback middle) override;
    void onNewElementAdded(const std::string& partName) override;
    void disappear(Callback then = nullptr) override;

    static constexpr int32_t MIDDLE_FRAME = 40;
    const std::string& colorShown() const { return strNameToShow_; }

protected:
    void afterDraw() override;

private:
    std::string strNameToShow_;
    const std::vector<std::string> arrNamesToHide_;
};

}  // namespace nestora
