#pragma once
// The step-cancel booster's effect: a clock in the middle of the field.

#include <memory>

#include "game/gui/game/boosters/BoosterEffectClip.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class BubbleFx11Static;
class BubbleFx12;
class BubbleFx12Add;

/// The clock ("TIME_FX", oriented): holds until its action, which calls the middle callback at
/// frame 80 and cleans parts the next frame lacks. Its half-moon and star particles step once
/// per display frame while it holds them: the action lets both go, the cancel only the stars.
class TimeFx : public BoosterEffectClip {
public:
    TimeFx();

    void action(Callback finish, MiddleCallback middle) override;
    void disappear(Callback then = nullptr) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    static constexpr int32_t MIDDLE_FRAME = 80;
    const std::shared_ptr<BubbleFx11Static>& rainbow() const { return rainbow_; }
    const std::shared_ptr<BubbleFx12Add>& stars() const { return stars_; }

protected:
    void afterDraw() override;

private:
    std::shared_ptr<BubbleFx11Static> rainbow_;
    std::shared_ptr<BubbleFx12Add> stars_;
    std::shared_ptr<BubbleFx12> starsCircle_;
    vexel::Subscription particleSteps_;
};

}  // namespace nestora
