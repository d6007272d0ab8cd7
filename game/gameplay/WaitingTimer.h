#pragma once
// A wait that a bus event restarts.

#include <memory>
#include <string>

#include "game/events/GameEventDispatcher.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// Dispatches its complete event on itself after each full wait; the break event on the game
/// bus starts the wait anew. Not started when made.
class WaitingTimer final : public GameEventDispatcher, public std::enable_shared_from_this<WaitingTimer> {
public:
    WaitingTimer(std::string breakEvent, std::string completeEvent, double waitingTime);
    ~WaitingTimer() override;

    /// Listens to the break event and starts the timer (a running one goes on unchanged).
    void start();
    /// Stops listening and stops the timer; a later start waits a full period again.
    void stop();
    const std::string& completeEvent() const { return completeEvent_; }
    bool running() const { return timer_.running(); }

private:
    bool dispatchThrough(GameEvent& event) override { return deliver(event); }

    std::string breakEvent_;
    std::string completeEvent_;
    double waitingTime_;
    vexel::Timer timer_;
    vexel::Subscription tick_;
    vexel::Subscription break_;
};

}  // namespace nestora
