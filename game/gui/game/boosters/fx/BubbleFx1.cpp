/*
 * Keeps a ring of small coloured balls bursting outward without end. init() picks the colour and
 * draws the ring once, then each animate() call turns, moves, grows and fades the balls. A faded
 * ball goes back through resetItem() to a new random place near the centre, so the same objects
 * are reused until destroy() lets them go.
 */
#include "game/gui/game/boosters/fx/BubbleFx1.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

namespace P = ParticlePictures;

const std::vector<std::string>& BubbleFx1::COLORS() {
    static const std::vector<std::string> colors = {"RED", "YELLOW", "GREEN", "BLUE", "PINK"};
    return colors;
}

void BubbleFx1::init(const std::string& color) {
    // Only the first call counts; a colour passed later is ignored.
    if (inited_) return;
    inited_ = true;
    watchStageExit();
    std::string upper = color;
    // toupper is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    auto it = std::find(COLORS().begin(), COLORS().end(), upper);
    // The frame is the colour's place in COLORS(): "green" gives 2, and an unknown or empty name
    // falls back to 0, the same as "red". It is set before draw() because createItem() builds
    // balls with it.
    bubbleColorFrame = it == COLORS().end() ? 0 : static_cast<int>(it - COLORS().begin());
    draw();
}

void BubbleFx1::setSelfAnimated(bool on) {
    switchEveryFrame(on, [this] { animate(); });
}

void BubbleFx1::draw(int innerRadius) {
    dist = innerRadius;
    dist2 = 20;
    if (listGone_) return;
    for (int slot = FIRST_SLOT; slot <= LAST_SLOT; ++slot) {
        auto ball = createItem(slot);
        resetItem(*ball);
    }
}

std::shared_ptr<SmallColorBall> BubbleFx1::createItem(int slot) {
    // Grown before the reference below is taken, as a resize may move the elements.
    if (static_cast<int>(items_.size()) <= slot) items_.resize(static_cast<size_t>(slot) + 1);
    auto& held = items_[static_cast<size_t>(slot)];
    if (held) held->destroy();
    held = std::make_shared<SmallColorBall>(bubbleColorFrame);
    addChild(held->mc);
    return held;
}

void BubbleFx1::resetItem(SmallColorBall& ball) {
    ball.setScale(P::between(0.05, 0.15));
    ball.mc->setAlpha(1);
    ball.rad = P::random() * 2 * std::numbers::pi;
    // x and y draw separate random distances, so a ball need not lie exactly on its angle rad.
    double x = (dist + P::random() * dist2) * std::cos(ball.rad);
    double y = (dist + P::random() * dist2) * std::sin(ball.rad);
    ball.mc->setPosition(x, y);
    ball.speed = 2;
    ball.xspeed = 2 * std::cos(ball.rad);
    ball.yspeed = 2 * std::sin(ball.rad);
    // Sets the lifetime: at -0.05 a ball fades from 1 to 0 in about 20 steps, and the range gives
    // roughly 13 to 34.
    ball.alphaspeed = -P::between(0.03, 0.08);
    ball.scalespeed = P::between(0.10, 0.15);
}

void BubbleFx1::animate() {
    if (listGone_) return;
    for (auto& ball : items_) {
        if (!ball) continue;
        auto& mc = *ball->mc;
        ball->setDegrees(ball->degrees() + 2);
        mc.setPosition(mc.x() + ball->xspeed, mc.y() + ball->yspeed);
        mc.setAlpha(mc.alpha() + ball->alphaspeed);
        ball->setScale(ball->scale() + ball->scalespeed);
        // Growth slows but does not stop: from 0.12 the increment falls to about 0.03 and stays
        // near there until the ball is reset.
        if (ball->scalespeed > 0.03) ball->scalespeed -= 0.01;
        ball->xspeed *= 0.93;
        ball->yspeed *= 0.93;
        respawnFaded(*ball);
    }
}

void BubbleFx1::respawnFaded(SmallColorBall& ball) {
    // Alpha is tested after this step's fade, so a spent ball is back at full alpha before the
    // step ends.
    if (ball.mc->alpha() <= 0) resetItem(ball);
}

void BubbleFx1::destroy() {
    if (!beginDestroy()) return;
    for (auto& ball : items_)
        if (ball) ball->destroy();
    items_.clear();
    // Keeps draw() and animate() from working on the emptied list.
    listGone_ = true;
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora
