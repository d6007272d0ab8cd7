#pragma once
// The animated arrow a layout part "ARROW_ANIM" shows (the nestling's look holds one).

#include "game/gui/game/BaseVexelGameElement.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The layout "ARROW_ANIM" (exact key), looping for as long as it lives, its parts at their
/// layout places round its origin; it follows the stage's size. Taken off the display list it
/// only stops following the size: it keeps its parts and its frames, so it goes on animating
/// when its owner puts it back, and is freed with its parent's parts.
class ArrowAnimation : public BaseVexelGameElement {
public:
    ArrowAnimation();
    void destructor() override;

private:
    void centre();
    vexel::Subscription resized_;
};

}  // namespace nestora
