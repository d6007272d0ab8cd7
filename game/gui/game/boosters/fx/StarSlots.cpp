/*
 * Keeps stars in numbered slots and supplies the birth, motion and end that the effects built on
 * it share. A birth takes the slot at the counter and a place on the ring; an update then moves,
 * scales and turns the star until it is too small to keep. Births need the list, so they must come
 * before destroy.
 */
#include "game/gui/game/boosters/fx/StarSlots.h"

#include <cmath>
#include <numbers>

#include "game/gui/game/boosters/fx/ParticlePictures.h"

namespace nestora {

void StarSlots::draw() {
    cntr = FIRST_SLOT;
    angle = 0;
    radius = 20;
    step = std::numbers::pi / 15;
}

std::shared_ptr<TwinkleTwinkleLittleStar> StarSlots::createItem(int slot) {
    if (listGone_ || slot < 0 || slot > LAST_SLOT) return nullptr;
    // The first birth makes the list its full length, so a slot number is its index and later
    // births move no entries.
    if (items_.size() <= static_cast<size_t>(LAST_SLOT)) items_.resize(LAST_SLOT + 1);
    auto& held = items_[static_cast<size_t>(slot)];
    if (held) held->destroy();
    held = std::make_shared<TwinkleTwinkleLittleStar>(static_cast<int>(ParticlePictures::random() * 6));
    addChild(held->mc);
    return held;
}

std::shared_ptr<TwinkleTwinkleLittleStar> StarSlots::bornOnRing(bool wholeJitter) {
    auto star = createItem(cntr);
    // Slot 1000 is followed by 1001 and then by 100, so a star still alive after a full round is
    // replaced.
    cntr = cntr > 1000 ? FIRST_SLOT : cntr + 1;
    auto jitter = [wholeJitter] {
        double r = ParticlePictures::random() * 20;
        return (wholeJitter ? static_cast<int>(r) : r) - 10;
    };
    double x = radius * std::cos(angle) + jitter();
    double y = radius * std::sin(angle) + jitter();
    star->mc->setPosition(x, y);
    angle += std::numbers::pi / 4;
    return star;
}

bool StarSlots::twinkle(TwinkleTwinkleLittleStar& star, double growTo, double shrink) {
    star.mc->setPosition(star.mc->x() + star.xspeed, star.mc->y() + star.yspeed);
    star.setScale(star.scale() * (star.vector ? shrink : 1.5));
    // Tested after the scaling, so the step that passes the limit still grows: with a limit of 1,
    // 0.8 becomes 1.2 and shrinking starts on the next step.
    if (star.scale() > growTo) star.vector = true;
    star.setDegrees(star.degrees() + 2 * star.yspeed);
    return star.scale() < 0.05;
}

std::shared_ptr<TwinkleTwinkleLittleStar> StarSlots::item(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= items_.size()) return nullptr;
    return items_[static_cast<size_t>(slot)];
}

int StarSlots::liveItems() const {
    int n = 0;
    for (const auto& star : items_) n += star ? 1 : 0;
    return n;
}

void StarSlots::destroy() {
    if (!beginDestroy()) return;
    for (auto& star : items_)
        if (star) star->destroy();
    items_.clear();
    // From here on createItem returns null, so nothing can refill the list.
    listGone_ = true;
    releaseChildren();
    releaseSelf();
}

}  // namespace nestora
