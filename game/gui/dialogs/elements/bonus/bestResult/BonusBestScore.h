#pragma once
// The best-result bonus scene of the won dialog.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "BIRD_BONUS": a bird and a tag with the bonus amount, shown by the won dialog while the game
/// server has granted a bonus for a best result. It plays to "pause", then takes the pointer
/// (for its tooltip); when the won dialog's close or continue button starts its closing
/// ("menuWonClose") it plays its own hide and removes itself.
class BonusBestScore : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BIRD_BONUS";
    static inline const std::string BIRD = "BIRD_SMALL_GREEN";
    static inline const std::string CLIP = "BIRD_BONUS_CLIP";

    BonusBestScore();
    /// The bird part, or null while it is not built.
    NodePtr getBird() const { return part(BIRD); }
    /// The tag part, or null.
    NodePtr getClip() const { return part(CLIP); }
    void destructor() override;

private:
    vexel::Subscription wonClose_;
    bool hiding_ = false;
};

}  // namespace nestora
