#pragma once
// Input in the platform's neutral words, free of SDL, for the stage and the lifecycle.

#include <cstdint>
#include <string>

#include "vexel/geom/Geometry.h"

namespace vexel {

/// One thing the user or the system did.
struct InputEvent {
    enum class Kind {
        PointerBegan,  // a finger (or the mouse button) went down
        PointerMoved,  // it moved while down
        PointerEnded,  // it was lifted
        Hover,         // the mouse moved with no button down
        Wheel,         // scroll wheel: `wheelX`, `wheelY` (positive y: away from the user)
        KeyDown,       // `key` holds the key's name; the system's back key is "Back"
        KeyUp,         // `key` as for KeyDown
        PointerLeft,   // the mouse left the window
        Text,          // `text` holds typed UTF-8 text
        Quit,
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        Resized,  // `width`, `height`: the window's new size in points
    };

    Kind kind = Kind::Quit;
    int touchId = 0;  // pointer events: 0 the primary pointer, 1 the emulated second finger
    Point stage;      // pointer events: in stage pixels
    Point window;     // pointer events: in window points
    double wheelX = 0, wheelY = 0;
    std::string key;
    std::string text;
    int width = 0, height = 0;
    int64_t timestampMs = 0;  // SDL's event time
};

/// A readable name of an event kind (logs and test messages).
const char* kindName(InputEvent::Kind kind);

}  // namespace vexel
