#pragma once
// An event of the game buses.

#include <string>
#include <utility>

#include "vexel/events/Payload.h"

namespace nestora {

class GameEventDispatcher;

/// One event: its type, whether it bubbles, and its payload. Listeners receive the same object,
/// so the payload is shared by every listener of one dispatch, never copied between them.
class GameEvent {
public:
    explicit GameEvent(std::string type, bool bubbles = false, vexel::Payload data = {})
        : type(std::move(type)), bubbles(bubbles), data(std::move(data)) {}

    std::string type;
    bool bubbles = false;
    vexel::Payload data;
    /// The dispatcher the event was sent on (the bus itself for bus events); set by the dispatch.
    const GameEventDispatcher* target = nullptr;

    /// Marks the event as handled; the native bus reports it in its dispatch result.
    void preventDefault() const { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

private:
    mutable bool defaultPrevented_ = false;
};

}  // namespace nestora
