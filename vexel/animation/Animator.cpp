/*
 * Keeps a list of animated objects and moves them on by the same time step in advanceTime. Tweens
 * and delayed calls made here enter the list through add like any other object. Removal goes
 * through killIf, which only marks entries dead; compact erases them once no advance is running,
 * that is when depth_ is 0. This lets a callback add or remove objects while the list is being
 * walked.
 */
#include "vexel/animation/Animator.h"
#include "vexel/runtime/TestReset.h"

#include <algorithm>

#include "vexel/display/DisplayNode.h"

namespace vexel {

namespace {
std::unique_ptr<Animator>& sharedSlot() {
    static std::unique_ptr<Animator> slot = std::make_unique<Animator>();
    return slot;
}
// Gives the address as a const void*, so that the DisplayNode overloads below call the const void*
// ones instead of themselves.
const void* key(const DisplayNode* node) {
    return static_cast<const void*>(node);
}
}  // namespace

Animator& Animator::shared() {
    return *sharedSlot();
}

// Destroys the old animator, so a reference obtained from shared() before must not be used
// afterwards.
void Animator::resetShared() {
    sharedSlot() = std::make_unique<Animator>();
}

// Adding an object that is already listed does nothing. One held weakly must be kept alive by
// someone else, or its entry lapses.
void Animator::add(const std::shared_ptr<Animatable>& object) {
    if (!object || contains(object.get())) return;
    Entry entry;
    entry.raw = object.get();
    if (object->heldWeakly())
        entry.weak = object;
    else
        entry.strong = object;
    entries_.push_back(std::move(entry));
}

// References are released at once, but the entry keeps its place during an advance, because
// erasing it would shift the indices that advanceTime is using.
template <class Pred>
void Animator::killIf(Pred pred) {
    for (auto& e : entries_) {
        if (e.dead || !pred(e)) continue;
        e.dead = true;
        e.strong.reset();
        e.weak.reset();
    }
    if (depth_ == 0) compact();
}

void Animator::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.dead || (!e.strong && e.weak.expired()); }),
                   entries_.end());
}

void Animator::remove(const Animatable* object) {
    killIf([object](const Entry& e) { return e.raw == object; });
}

// The address alone is not enough: a new object may occupy the memory of a weakly held one that is
// gone, so the entry must still lock.
bool Animator::contains(const Animatable* object) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [object](const Entry& e) { return !e.dead && e.raw == object && e.lock(); });
}

std::shared_ptr<Tween> Animator::tween(const std::shared_ptr<DisplayNode>& target, double durationMs,
                                       Transition transition) {
    auto tween = Tween::create(target, durationMs, transition);
    add(tween);
    return tween;
}

std::shared_ptr<DelayedCall> Animator::delayCall(std::function<void()> fn, double delayMs) {
    auto call = DelayedCall::create(std::move(fn), delayMs);
    add(call);
    return call;
}

void Animator::removeTweens(const void* target) {
    if (!target) return;
    // The cast limits this to tweens; delayed calls and other animations on the same target stay,
    // unlike in removeByTarget.
    killIf([target](const Entry& e) {
        auto object = e.lock();
        return object && object->animationTarget() == target && dynamic_cast<const Tween*>(object.get());
    });
}
void Animator::removeTweens(const DisplayNode* target) {
    removeTweens(key(target));
}

// A finished tween no longer counts, even if its entry has not been erased yet.
bool Animator::containsTweens(const void* target) const {
    if (!target) return false;
    return std::any_of(entries_.begin(), entries_.end(), [target](const Entry& e) {
        auto object = e.lock();
        return !e.dead && object && object->animationTarget() == target && !object->isFinished() &&
               dynamic_cast<const Tween*>(object.get());
    });
}
bool Animator::containsTweens(const DisplayNode* target) const {
    return containsTweens(key(target));
}

void Animator::removeByTarget(const void* target) {
    if (!target) return;
    killIf([target](const Entry& e) {
        auto object = e.lock();
        return object && object->animationTarget() == target;
    });
}
void Animator::removeByTarget(const DisplayNode* target) {
    removeByTarget(key(target));
}

// Pauses the entries present now; an animation added later for the same target runs until halt is
// called again.
void Animator::halt(const void* target) {
    for (auto& e : entries_) {
        auto object = e.lock();
        if (object && object->animationTarget() == target) e.paused = true;
    }
}
void Animator::halt(const DisplayNode* target) {
    halt(key(target));
}

void Animator::resume(const void* target) {
    for (auto& e : entries_) {
        auto object = e.lock();
        if (object && object->animationTarget() == target) e.paused = false;
    }
}
void Animator::resume(const DisplayNode* target) {
    resume(key(target));
}

void Animator::purge() {
    killIf([](const Entry&) { return true; });
}

void Animator::advanceTime(double ms) {
    elapsed_ += ms;
    // A callback may throw (the frame loop reports it): the animator must stay usable.
    struct Depth {
        Animator& self;
        explicit Depth(Animator& a) : self(a) { ++self.depth_; }
        // Runs on an exception as well. If a callback calls advanceTime itself, depth_ goes to 2
        // and the inner call leaves it at 1, so only the outer one compacts.
        ~Depth() {
            if (--self.depth_ == 0) self.compact();
        }
    } depth(*this);
    size_t count = entries_.size();  // what is added now waits for the next advance
    // Entries are reached by index each time, since a callback that adds an object may make the
    // vector move its storage and would invalidate a reference.
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        // This shared_ptr keeps the object alive through its own callback, even if the callback
        // removes it from the animator.
        auto object = entries_[i].lock();
        if (!object || object->isFinished()) {
            entries_[i].dead = true;
            continue;
        }
        if (entries_[i].paused) continue;
        object->advanceTime(ms);
        if (object->isFinished()) entries_[i].dead = true;
    }
}

// Paused objects are counted; dead, expired and finished ones are not.
int Animator::size() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        auto object = e.lock();
        return !e.dead && object && !object->isFinished();
    }));
}

namespace {
const TestReset resetsAnimator{ResetStage::Platform, &Animator::resetShared};
}  // namespace

}  // namespace vexel
