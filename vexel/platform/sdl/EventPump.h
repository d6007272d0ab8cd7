#pragma once
// Drains SDL's event queue every frame (also while the game is deactivated) and hands the
// translated input to one sink.

#include <functional>

#include "vexel/platform/sdl/InputTranslator.h"

namespace vexel {

class Window;

/// Receives every translated input event.
using InputSink = std::function<void(const InputEvent&)>;

/// Polls SDL events for one window; device resets go straight to the window's renderer.
class EventPump {
public:
    explicit EventPump(Window& window);
    void setSink(InputSink sink) { sink_ = std::move(sink); }
    /// Handles everything queued; returns how many SDL events were read.
    int pump();
    /// Translates and delivers one event (what pump does per event; also for injected events).
    void handle(const SDL_Event& event);

private:
    Window& window_;
    InputTranslator translator_;
    InputSink sink_;
};

}  // namespace vexel
