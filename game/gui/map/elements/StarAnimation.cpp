/*
 * Moves each star up and down with a chain of tweens: the end of one leg flips the direction and
 * starts the next. Pausing is lazy: stop only lowers a flag, and the next update of a running
 * tween stores the time left and removes the tween. A later start runs from the star's current y
 * to the same target in that stored time. Stars are held weakly, so an entry whose star is gone
 * starts no leg.
 */
#include "game/gui/map/elements/StarAnimation.h"

#include <algorithm>

#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora {

void StarAnimation::setAnimation(const std::shared_ptr<vexel::DisplayNode>& star) {
    if (!star) return;
    const bool known =
        std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.star.lock() == star; });
    // The y at the first add stays the centre of the float: a star added at y 100 moves between
    // 105 and 95.
    if (!known) entries_.push_back(Entry{star, TIME, true, star->y()});
    leg(entries_.size() - 1);
}

void StarAnimation::leg(size_t index) {
    if (index >= entries_.size()) return;
    auto star = entries_[index].star.lock();
    if (!star) return;
    auto& animator = vexel::Animator::shared();
    // Dropping the star's older tweens first keeps two legs from pulling its y at once.
    animator.removeTweens(star.get());
    const Entry& entry = entries_[index];
    const double target = entry.down ? entry.firstY + MOVE : entry.firstY - MOVE;
    // Seconds become milliseconds: a fresh leg lasts 1300, and one paused at 500 stores 0.8 s and
    // resumes with 800.
    const double total = entry.timeLeft * 1000;
    auto tween = animator.tween(star, total);
    std::weak_ptr<vexel::Tween> weakTween = tween;
    std::weak_ptr<vexel::DisplayNode> weakStar = star;
    // The callbacks use this, so they check that the group is still alive, and they check the
    // index because destroy empties the list.
    std::weak_ptr<vexel::DisplayNode> self = weak_from_this();
    tween->animate("y", target)
        .onUpdate([this, self, index, total, weakTween, weakStar] {
            if (self.expired() || _show || index >= entries_.size()) return;
            auto t = weakTween.lock();
            entries_[index].timeLeft = (total - (t ? t->currentTime() : 0)) / 1000;
            if (auto s = weakStar.lock()) vexel::Animator::shared().removeTweens(s.get());
        })
        .onComplete([this, self, index] {
            if (self.expired() || index >= entries_.size()) return;
            entries_[index].timeLeft = TIME;
            entries_[index].down = !entries_[index].down;
            leg(index);
        });
}

void StarAnimation::start() {
    _show = true;
    for (size_t i = 0; i < entries_.size() && i < 3; ++i) leg(i);
}

void StarAnimation::stop() {
    _show = false;
}

void StarAnimation::destroy() {
    _show = false;
    for (auto& entry : entries_)
        if (auto star = entry.star.lock()) vexel::Animator::shared().removeTweens(star.get());
    entries_.clear();
    dispose();
}

}  // namespace nestora
