/*
 * Plays the star clip of a result after a delay. setStars stores the count and schedules play,
 * which reads that count when it fires. The object must already be owned by a shared_ptr when
 * setStars is called, because it uses shared_from_this.
 */
#include "game/gui/dialogs/elements/StarsAnimationWon.h"

#include <string>

#include "game/utils/DeviceInfo.h"
#include "vexel/animation/Animator.h"

namespace nestora {

StarsAnimationWon::StarsAnimationWon()
    : BaseVexelDialog("STARS_ANIMATION_WON", nullptr, false, false, GuiPosition::DEFAULT,
                      GuiPosition::DEFAULT) {}

void StarsAnimationWon::setStars(int32_t count) {
    stars_ = count;
    // A second call during the wait replaces the first and starts the delay again.
    if (pending_) pending_->cancel();
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    pending_ = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<StarsAnimationWon>(weak.lock())) self->play();
        },
        DELAY_MS);
}

void StarsAnimationWon::play() {
    pending_.reset();
    if (isDestroyed()) return;
    if (stars_ >= 1 && stars_ <= 3) {
        // A count of 2 plays from "stars2" to "stars2_stop".
        const std::string label = "stars" + std::to_string(stars_);
        show(label + "_stop", nullptr, label);
    } else {
        show("start");
    }
}

bool StarsAnimationWon::elementIsEnabledToAdd(const std::string& partName) {
    return !(DeviceInfo::instance().isLowDevice() && partName.find("SPLASH17") != std::string::npos);
}

void StarsAnimationWon::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    if (pending_) pending_->cancel();
    pending_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
