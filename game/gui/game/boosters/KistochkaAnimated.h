#pragma once
// The brush booster's effect: a brush on every sugar net of the window.

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// The brush effect ("KISTOCHKA_ANIMATION", oriented). When its action starts on a grid cell
/// with both callbacks, every other grid cell of the window gets a copy that plays the action
/// and releases itself; the middle callback runs in the first tick at frame 91 or later.
class KistochkaAnimated : public BoosterEffectClip {
public:
    KistochkaAnimated();

    void action(Callback finish, MiddleCallback middle) override;
    void disappear(Callback then = nullptr) override;

    static constexpr int32_t MIDDLE_FRAME = 91;

protected:
    void afterDraw() override;

private:
    void makeCopies();
};

}  // namespace nestora
