/*
 * Moves numeric values from where they stand to their end values over scaled time. animate()
 * collects channels; advanceTime() spends a frame's time first on the delay, then on runs. begin()
 * reads the start values once, apply() writes the eased values, and endRun() either rearms the
 * tween or completes it. Channels belong before the start, since begin() alone fills in their
 * start values.
 */
#include "vexel/animation/Tween.h"

#include <algorithm>

#include "vexel/display/DisplayNode.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {
// Tells a weak pointer that never had an owner from one whose owner has died. expired() is true
// for both, but only the first is equivalent to an empty pointer in ownership order.
bool isEmpty(const std::weak_ptr<void>& w) {
    std::weak_ptr<void> none;
    return !w.owner_before(none) && !none.owner_before(w);
}
}  // namespace

Tween::Tween(std::weak_ptr<void> lifetime, bool bound, const void* key, DisplayNode* node, double durationMs,
             Transition transition)
    : lifetime_(std::move(lifetime)),
      bound_(bound),
      targetKey_(key),
      node_(node),
      duration_(std::max(0.0, durationMs)),
      transition_(transition) {}

// A null target gives an unbound tween: named properties are refused, while its time and callbacks
// still run.
std::shared_ptr<Tween> Tween::create(const std::shared_ptr<DisplayNode>& target, double durationMs,
                                     Transition transition) {
    return std::shared_ptr<Tween>(new Tween(std::weak_ptr<void>(target), target != nullptr,
                                            static_cast<const void*>(target.get()), target.get(), durationMs,
                                            transition));
}

std::shared_ptr<Tween> Tween::create(const std::weak_ptr<void>& lifetime, double durationMs,
                                     Transition transition) {
    // An expired lifetime still counts as bound, so its tween is finished from the beginning. An
    // empty one leaves the tween unbound, and it ends by its repeat count alone.
    bool bound = !isEmpty(lifetime);
    const void* key = bound ? lifetime.lock().get() : nullptr;
    return std::shared_ptr<Tween>(new Tween(lifetime, bound, key, nullptr, durationMs, transition));
}

Tween& Tween::animate(const std::string& property, double endValue) {
    static const std::pair<const char*, Property> names[] = {
        {"x", Property::X},           {"y", Property::Y},           {"scaleX", Property::ScaleX},
        {"scaleY", Property::ScaleY}, {"scale", Property::Scale},   {"rotation", Property::Rotation},
        {"alpha", Property::Alpha},   {"width", Property::Width},   {"height", Property::Height},
        {"pivotX", Property::PivotX}, {"pivotY", Property::PivotY},
    };
    // Refusing here keeps named channels out of tweens without a node, so read() and write() can
    // use node_ without a check.
    if (!node_) {
        logLine("Tween: property '" + property + "' needs a display node target");
        return *this;
    }
    for (const auto& [name, prop] : names) {
        if (property == name) {
            channels_.push_back(Channel{prop, nullptr, nullptr, 0, endValue});
            return *this;
        }
    }
    logLine("Tween: unknown property '" + property + "'");
    return *this;
}

Tween& Tween::animate(std::function<double()> getter, std::function<void(double)> setter, double endValue) {
    // Both are required because read() and write() call them unchecked.
    if (!getter || !setter) {
        logLine("Tween: a custom value needs a getter and a setter");
        return *this;
    }
    channels_.push_back(Channel{Property::Custom, std::move(getter), std::move(setter), 0, endValue});
    return *this;
}

Tween& Tween::moveTo(double x, double y) {
    return animate("x", x).animate("y", y);
}
Tween& Tween::scaleTo(double scale) {
    return animate("scale", scale);
}
Tween& Tween::fadeTo(double alpha) {
    return animate("alpha", alpha);
}

Tween& Tween::setDelay(double ms) {
    delay_ = std::max(0.0, ms);
    // Once started, waiting_ may hold a repeat delay, which a late setDelay() must not overwrite.
    if (!started_) waiting_ = delay_;
    return *this;
}
Tween& Tween::setRepeatCount(int count) {
    // A negative count becomes 0 and so repeats for ever.
    repeatCount_ = std::max(0, count);
    return *this;
}
Tween& Tween::setReverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}
Tween& Tween::setRepeatDelay(double ms) {
    repeatDelay_ = std::max(0.0, ms);
    return *this;
}
Tween& Tween::setSpeed(double speed) {
    // Speed 0 freezes the tween: advanceTime() then has no time to spend. Negative speeds become
    // 0, so time never runs backwards.
    speed_ = std::max(0.0, speed);
    return *this;
}
Tween& Tween::setTransition(Transition transition) {
    transition_ = transition;
    return *this;
}
Tween& Tween::onStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::onRepeat(std::function<void()> fn) {
    onRepeat_ = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

double Tween::read(const Channel& c) const {
    switch (c.property) {
        case Property::Custom:
            return c.get();
        case Property::X:
            return node_->x();
        case Property::Y:
            return node_->y();
        case Property::ScaleX:
            return node_->scaleX();
        case Property::ScaleY:
            return node_->scaleY();
        case Property::Scale:
            // The start of a "scale" channel comes from scaleX alone; a different scaleY is not
            // considered.
            return node_->scaleX();
        case Property::Rotation:
            return node_->rotation();
        case Property::Alpha:
            return node_->alpha();
        case Property::Width:
            return node_->width();
        case Property::Height:
            return node_->height();
        case Property::PivotX:
            return node_->pivotX();
        case Property::PivotY:
            return node_->pivotY();
    }
    return 0;
}

void Tween::write(const Channel& c, double v) const {
    switch (c.property) {
        case Property::Custom:
            c.set(v);
            break;
        case Property::X:
            node_->setX(v);
            break;
        case Property::Y:
            node_->setY(v);
            break;
        case Property::ScaleX:
            node_->setScaleX(v);
            break;
        case Property::ScaleY:
            node_->setScaleY(v);
            break;
        case Property::Scale:
            node_->setScale(v);
            break;
        case Property::Rotation:
            node_->setRotation(v);
            break;
        case Property::Alpha:
            node_->setAlpha(v);
            break;
        case Property::Width:
            node_->setWidth(v);
            break;
        case Property::Height:
            node_->setHeight(v);
            break;
        case Property::PivotX:
            node_->setPivotX(v);
            break;
        case Property::PivotY:
            node_->setPivotY(v);
            break;
    }
}

void Tween::begin() {
    started_ = true;
    // All starts are read before onStart_ runs, so values that callback changes do not shift them.
    // Later runs reuse the same starts.
    for (auto& c : channels_) c.start = read(c);
    if (onStart_) onStart_();
}

void Tween::apply(double ratio) {
    // A backward run mirrors the progress and so retraces the same curve. From 10 to 30, linear,
    // ratio 0.25 gives 15 forwards; backwards p is 0.75 and the value 25.
    double p = backwards_ ? 1 - ratio : ratio;
    for (const auto& c : channels_) {
        // The ends are written exactly: start + (end - start) need not round back to end.
        double v = p >= 1 ? c.end : p <= 0 ? c.start : c.start + (c.end - c.start) * ease(transition_, p);
        write(c, v);
    }
}

void Tween::endRun() {
    ++runsDone_;
    // With a count of 3, the first and second run rearm the tween and the third completes it. With
    // reverse and a count of 2 the values finish at their starts.
    if (repeatCount_ == 0 || runsDone_ < repeatCount_) {
        if (reverse_) backwards_ = !backwards_;
        // The state is rearmed before onRepeat_, so the callback already sees the next run at time
        // 0.
        time_ = 0;
        waiting_ = repeatDelay_;
        if (onRepeat_) onRepeat_();
        return;
    }
    // Set before the callback, so onComplete_ sees isComplete() as true.
    complete_ = true;
    if (onComplete_) onComplete_();
}

void Tween::advanceTime(double ms) {
    if (complete_ || targetGone()) return;
    // Pin the target so a callback that drops it cannot pull it away under the setters.
    auto pin = lifetime_.lock();
    // Speed scales delays as well as runs. With delay 30, duration 100 and speed 2, a 50 ms frame
    // has 100 to spend: 30 on the delay and 70 on the run, so the ratio is 0.7.
    double left = ms * speed_;
    // Counts the runs in this call that used no time; the second one ends the call.
    int idleRuns = 0;
    // One long frame can cover several runs: with duration 100 and a count of 3, 250 ms completes
    // two and goes 50 into the third, with onUpdate_ called for each step. A frame of 0 ms does
    // nothing, even for a zero duration.
    while (left > 0 && !complete_ && !targetGone()) {
        if (waiting_ > 0) {
            double wait = std::min(waiting_, left);
            waiting_ -= wait;
            left -= wait;
            if (waiting_ > 0) return;
            continue;  // the run starts with the time that is left, if any
        }
        if (!started_) {
            begin();
            if (complete_ || targetGone()) return;
        }
        double step = std::min(duration_ - time_, left);
        time_ += step;
        left -= step;
        // Testing the end first also keeps a zero duration from dividing by zero.
        apply(time_ >= duration_ ? 1 : time_ / duration_);
        if (onUpdate_) onUpdate_();
        if (time_ >= duration_) {
            endRun();
            // A run that took no time (zero duration) must not spin for ever.
            if (step <= 0 && ++idleRuns > 1) return;
        }
    }
}

}  // namespace vexel
