#pragma once
// A stand-alone event hub: a dispatcher that is nobody's part, for the servers' and the social
// layer's own events.

#include "game/events/GameEventDispatcher.h"

namespace nestora {

/// Delivers each event to the listeners of its type, synchronously; an event nobody listens to
/// is dropped. The owner keeps the hub (typically a static facade, reset between tests).
class EventHub final : public GameEventDispatcher {
public:
    /// Dispatches an event built by the caller.
    void dispatchEvent(GameEvent& event) { deliver(event); }

private:
    bool dispatchThrough(GameEvent& event) override { return deliver(event); }
};

}  // namespace nestora
