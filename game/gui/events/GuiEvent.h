#pragma once
// The event that carries an open request inside the dialog manager.

#include <string>
#include <utility>

#include "game/events/GameEvent.h"

namespace nestora {

/// A game event with one more field, `param`, its payload (kept in the event's data, so any
/// listener of the buses reads it), and the cancelable flag. Copies keep all four.
class GuiEvent : public GameEvent {
public:
    static inline const std::string OPEN_DIALOG = "openDialog";

    explicit GuiEvent(std::string type, vexel::Payload param = {}, bool bubbles = false,
                      bool cancelable = false)
        : GameEvent(std::move(type), bubbles, std::move(param)), cancelable(cancelable) {}

    bool cancelable = false;

    vexel::Payload& param() { return data; }
    const vexel::Payload& param() const { return data; }

    GuiEvent clone() const { return GuiEvent(type, data, bubbles, cancelable); }
};

}  // namespace nestora
