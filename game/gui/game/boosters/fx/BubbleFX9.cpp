/*
 * Reuses the BubbleFX6 ring helpers with a start distance of 10 plus up to 20, no lift and its own
 * picture.
 */
#include "game/gui/game/boosters/fx/BubbleFX9.h"

namespace nestora {

void BubbleFX9::draw(const Params* params) {
    drawRing(params, 10, 20);
}

void BubbleFX9::resetItem(BubbleFx6BodyItem& item, const Params* params) {
    resetWithLift(item, params && params->d_yspeed ? *params->d_yspeed : 0);
}

void BubbleFX9::animate(const Params* params) {
    // The sign is opposite to BubbleFX6, so particles gain speed toward larger y.
    step(params && params->d_yspeed ? *params->d_yspeed : 0.2);
}

std::shared_ptr<BubbleFx6BodyItem> BubbleFX9::createItem(int slot) {
    return createItemOf(slot, "BUBBLE_FX9_BODY");
}

}  // namespace nestora
