#pragma once
// The frog block's destroy clip, drawn above everything.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The frog block's destroy clip ("FROG_ACTION"), from frame 1. Once on the stage its parts'
/// layer moves to the top of the display-list stage, scaled by the field's scale, so the
/// frog leaps over the HUD; the clip itself stays in its block and keeps ticking. The block
/// places the clip at its cell's corner; the layer adds half a cell.
class FrogAction : public JsonAnimatedBlock {
public:
    static constexpr double HALF_CELL = 35;

    FrogAction();
    void destructor() override;

protected:
    void resizeDialog() override;

private:
    void liftToTop();

    vexel::Subscription added_;
    bool lifted_ = false;
};

}  // namespace nestora
