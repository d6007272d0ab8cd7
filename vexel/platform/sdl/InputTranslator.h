#pragma once
// Turns SDL events into neutral input events, with the desktop's stand-in for a second
// finger: while Ctrl is held, or with the right button, touch 1 mirrors the pointer around
// the window's centre so pinch gestures can be tried with a mouse.

#include <SDL.h>

#include <vector>

#include "vexel/platform/InputEvent.h"
#include "vexel/render/ViewPort.h"

namespace vexel {

/// Stateful translation of one window's SDL events (it remembers buttons and modifiers).
class InputTranslator {
public:
    /// The window's size in points and how the stage sits in it.
    void setWindow(int width, int height, const ViewPort& viewPort);

    /// The neutral events one SDL event stands for (none for events of no interest).
    std::vector<InputEvent> translate(const SDL_Event& event);

private:
    InputEvent pointer(InputEvent::Kind kind, int touchId, Point window, uint32_t timestamp) const;
    Point mirrored(Point window) const;
    void mouseDown(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out);
    void mouseUp(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out);
    void mouseMotion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out);
    void key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out);
    void windowEvent(const SDL_WindowEvent& e, std::vector<InputEvent>& out);

    int width_ = 0, height_ = 0;
    ViewPort viewPort_;
    bool down_ = false;       // the primary touch is active
    bool rightDown_ = false;  // the right button started it: the second finger stays
    bool mirror_ = false;     // the second touch is active
    bool ctrl_ = false;
    Point last_;
};

}  // namespace vexel
