/*
 * Throws a ring of picture particles outward, each swelling, then shrinking until it is destroyed.
 * init() draws once, filling the slots through createItem() and resetItem(), and animate() moves
 * what is left by way of step(). The ring distances, lift and acceleration are parameters of the
 * shared helpers, so a variant can reuse them with other numbers. Spent particles are not
 * replaced.
 */
#include "game/gui/game/boosters/fx/BubbleFX6.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

namespace P = ParticlePictures;

void BubbleFX6::init() {
    if (inited_) return;
    watchStageExit();
    inited_ = true;
    draw();
}

void BubbleFX6::setSelfAnimated(bool on) {
    switchEveryFrame(on, [this] { animate(); });
}

void BubbleFX6::draw(const Params* params) {
    drawRing(params, 0, 35);
}

void BubbleFX6::drawRing(const Params* params, int defaultDist, int defaultDist2) {
    // The cast drops the fraction, so a given distance of 12.9 becomes 12.
    dist = params && params->dist ? static_cast<int>(*params->dist) : defaultDist;
    dist2 = params && params->dist2 ? static_cast<int>(*params->dist2) : defaultDist2;
    // After destroy() the list must not be filled again.
    if (listGone_) return;
    for (int slot = FIRST_SLOT; slot <= LAST_SLOT; ++slot) {
        auto item = createItem(slot);
        resetItem(*item);
    }
}

std::shared_ptr<BubbleFx6BodyItem> BubbleFX6::createItem(int slot) {
    return createItemOf(slot, "BUBBLE_FX6_BODY");
}

std::shared_ptr<BubbleFx6BodyItem> BubbleFX6::createItemOf(int slot, const std::string& picture) {
    // The resize comes before the reference is taken, since growing the vector would leave that
    // reference dangling.
    if (static_cast<int>(items_.size()) <= slot) items_.resize(static_cast<size_t>(slot) + 1);
    auto& held = items_[static_cast<size_t>(slot)];
    // Drawing again reuses the slot, so the particle still in it is destroyed first.
    if (held) held->destroy();
    held = std::make_shared<BubbleFx6BodyItem>(picture);
    addChild(held->mc);
    return held;
}

void BubbleFX6::resetItem(BubbleFx6BodyItem& item, const Params* params) {
    // Here d_yspeed is the upward start speed; animate() reads the same field as the change in
    // speed per step. drawRing passes no params, so a fresh ring gets the default.
    resetWithLift(item, params && params->d_yspeed ? *params->d_yspeed : 2);
}

void BubbleFX6::resetWithLift(BubbleFx6BodyItem& item, double lift) {
    item.setScale(P::between(0.20, 0.40));
    item.mc->setAlpha(1);
    item.rad = P::random() * 2 * std::numbers::pi;
    // x and y take distances of their own from the ring.
    double x = (dist + P::random() * dist2) * std::cos(item.rad);
    double y = (dist + P::random() * dist2) * std::sin(item.rad);
    item.mc->setPosition(x, y);
    item.speed = 2;
    item.xspeed = 2 * std::cos(item.rad);
    // Subtracting the lift favours smaller y: at angle 0 a lift of 2 gives yspeed -2 and xspeed 2.
    item.yspeed = 2 * std::sin(item.rad) - lift;
    item.scalespeed = P::between(0.10, 0.15);
}

void BubbleFX6::animate(const Params* params) {
    step(params && params->d_yspeed ? *params->d_yspeed : -0.2);
}

void BubbleFX6::step(double acceleration) {
    if (listGone_) return;
    for (auto& item : items_) {
        if (!item) continue;
        auto& mc = *item->mc;
        mc.setPosition(mc.x() + item->xspeed, mc.y() + item->yspeed);
        item->setScale(item->scale() + item->scalespeed);
        // Growth slows and then reverses. From scale 0.30 and scalespeed 0.12 the particle swells
        // for 8 steps to about 0.84, then shrinks and falls below 0.1 at about step 19.
        item->scalespeed -= 0.015;
        item->yspeed += acceleration;
        item->xspeed *= 0.9;
        if (item->scale() < 0.1) {
            item->destroy();
            // The slot is emptied, not erased, so the loop stays valid and the other particles
            // keep their slot numbers.
            item.reset();
        }
    }
}

int BubbleFX6::liveItems() const {
    int n = 0;
    for (const auto& item : items_) n += item ? 1 : 0;
    return n;
}

void BubbleFX6::destroy() {
    if (!beginDestroy()) return;
    for (auto& item : items_)
        if (item) item->destroy();
    items_.clear();
    // Makes later draw and step calls return at once.
    listGone_ = true;
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora
