#include "game/gui/game/boosters/fx/BubbleFx7.h"

namespace nestora {

// `init` draws with the base's default argument; this fountain keeps its own ring.
void BubbleFx7::draw(int) {
    BubbleFx1::draw(10);
}

void BubbleFx7::resetItem(SmallColorBall& ball) {
    BubbleFx1::resetItem(ball);
    ball.mc->setY(ball.mc->y() - 20);
}

void BubbleFx7::animate() {
    if (listGone_) return;
    for (auto& ball : items_) {
        if (!ball) continue;
        auto& mc = *ball->mc;
        mc.setPosition(mc.x() + ball->xspeed, mc.y() + ball->yspeed);
        mc.setAlpha(mc.alpha() + ball->alphaspeed);
        ball->setScale(ball->scale() + ball->scalespeed);
        if (ball->scalespeed > 0.03) ball->scalespeed -= 0.01;
        ball->xspeed *= 0.93;
        ball->yspeed += 0.1;
        respawnFaded(*ball);
    }
}

}  // namespace nestora
