#pragma once
// The bubble burst whose bubbles fly out and fall.

#include "game/gui/game/boosters/fx/BubbleFX6.h"

namespace nestora {

/// "BUBBLE_FX9" of the spoon and spring clips: the burst of `BubbleFX6` on a ring from 10 to
/// 30 pixels, without lift and falling at 0.2 pixels per step per step, in "BUBBLE_FX9_BODY".
class BubbleFX9 : public BubbleFX6 {
public:
    void draw(const Params* params = nullptr) override;
    void resetItem(BubbleFx6BodyItem& item, const Params* params = nullptr) override;
    void animate(const Params* params = nullptr) override;
    std::shared_ptr<BubbleFx6BodyItem> createItem(int slot) override;
};

}  // namespace nestora
