#pragma once
// The stars of a result: played 650 ms after they are set.

#include <cstdint>
#include <memory>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/animation/DelayedCall.h"

namespace nestora {

/// The star animation of the level start and won dialogs ("STARS_ANIMATION_WON"), a layout
/// part of them. It shows nothing until 650 ms after `setStars`, then plays from the count's
/// label ("stars1", "stars2", "stars3") to its stop label, or, for any other count, from where
/// it stands to "start". Splash parts ("SPLASH17") are left out on low-end devices.
class StarsAnimationWon : public BaseVexelDialog {
public:
    static constexpr double DELAY_MS = 650;

    StarsAnimationWon();

    void setStars(int32_t count);
    int32_t stars() const { return stars_; }
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void destructor() override;

private:
    void play();

    int32_t stars_ = 0;
    std::shared_ptr<vexel::DelayedCall> pending_;
};

}  // namespace nestora
