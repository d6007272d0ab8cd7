/*
 * Keeps a shared list of timer pointers and starts or stops them together. It never deletes a
 * timer, so an owner must remove its timer before destroying it.
 */
#include "game/mobile/ActivationManager.h"

#include <algorithm>

#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

void ActivationManager::addTimer(vexel::Timer* timer) {
    // Null is ignored, but duplicates are kept: a timer added twice needs two removals.
    if (timer) timers_.push_back(timer);
}

void ActivationManager::removeTimer(vexel::Timer* timer) {
    auto it = std::find(timers_.begin(), timers_.end(), timer);
    if (it != timers_.end()) timers_.erase(it);
}

void ActivationManager::setActivateTimers(bool on) {
    // A timer's own callback may change the list; work on a copy.
    const auto list = timers_;
    for (auto* timer : list) {
        if (on)
            timer->start();
        else
            timer->stop();
    }
}

std::vector<vexel::Timer*> ActivationManager::timers_;

namespace {
const vexel::TestReset resetsActivationManager{vexel::ResetStage::Services,
                                               &ActivationManager::resetForTests};
}  // namespace

}  // namespace nestora
