/*
 * Repeats a wait and announces each full one from the timer object; a break event on the global
 * bus abandons the current wait and begins another.
 */
#include "game/gameplay/WaitingTimer.h"

#include "game/events/VexelGlobalEventDispatcher.h"

namespace nestora {

WaitingTimer::WaitingTimer(std::string breakEvent, std::string completeEvent, double waitingTime)
    : breakEvent_(std::move(breakEvent)),
      completeEvent_(std::move(completeEvent)),
      waitingTime_(waitingTime),
      timer_(waitingTime) {}

WaitingTimer::~WaitingTimer() {
    stop();
}

void WaitingTimer::start() {
    // Weak captures keep the subscriptions from owning the timer; a shared_ptr must already own
    // it, or both callbacks do nothing.
    std::weak_ptr<WaitingTimer> weak = weak_from_this();
    // stop() leaves tick_ subscribed, so a restart must not add a second listener.
    if (!tick_.active())
        tick_ = timer_.onTick([weak] {
            if (auto self = weak.lock()) self->dispatchEventWith(self->completeEvent_);
        });
    if (!break_.active())
        break_ =
            VexelGlobalEventDispatcher::instance().addEventListener(breakEvent_, [weak](const GameEvent&) {
                auto self = weak.lock();
                if (!self) return;
                self->stop();
                self->start();
            });
    timer_.start();
}

void WaitingTimer::stop() {
    break_.reset();
    timer_.stop();
}

}  // namespace nestora
