#pragma once
// The rainbow booster's effect: a swirl of crescents that reports its progress every frame.

#include <memory>

#include "game/gui/game/boosters/BoosterEffectClip.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class BubbleFx11Static;
class BubbleFx12;

/// The rainbow ("RAINBOW_ANIMATION", looked up as written): holds until its action; from then
/// every tick reports 9 x (counter - action frame) / (total frames - action frame) to the
/// middle callback. Its half-moon particle steps once per display frame until the cancel.
class RainbowAnimationFx : public BoosterEffectClip {
public:
    RainbowAnimationFx();

    void action(Callback finish, MiddleCallback middle) override;
    void disappear(Callback then = nullptr) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    int32_t actionStart() const { return actionStart_; }
    const std::shared_ptr<BubbleFx11Static>& rainbow() const { return rainbow_; }

protected:
    void afterDraw() override;

private:
    std::shared_ptr<BubbleFx11Static> rainbow_;
    std::shared_ptr<BubbleFx12> starsCircle_;
    int32_t actionStart_ = 0;
    vexel::Subscription particleSteps_;
};

}  // namespace nestora
