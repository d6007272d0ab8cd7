/*
 * Reads SDL's queue until it is empty and sends each event either to the window, for GPU resets,
 * or through the translator to the sink.
 */
#include "vexel/platform/sdl/EventPump.h"

#include "vexel/platform/Window.h"

namespace vexel {

EventPump::EventPump(Window& window) : window_(window) {}

int EventPump::pump() {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
        ++count;
    }
    return count;
}

void EventPump::handle(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        window_.handleRenderReset();
        return;
    }
    // The window may have been resized since the last event.
    translator_.setWindow(window_.width(), window_.height(), window_.pointerViewPort());
    // Translation runs without a sink too, so button and Ctrl state stays current.
    for (const InputEvent& e : translator_.translate(event))
        if (sink_) sink_(e);
}

}  // namespace vexel
