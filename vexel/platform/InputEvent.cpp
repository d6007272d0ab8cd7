/*
 * Gives each event kind a fixed name from a string literal, so the pointer stays valid for the
 * whole run and the caller frees nothing.
 */
#include "vexel/platform/InputEvent.h"

namespace vexel {

const char* kindName(InputEvent::Kind kind) {
    using K = InputEvent::Kind;
    switch (kind) {
        case K::PointerBegan:
            return "pointer-began";
        case K::PointerMoved:
            return "pointer-moved";
        case K::PointerEnded:
            return "pointer-ended";
        case K::Hover:
            return "hover";
        case K::Wheel:
            return "wheel";
        case K::KeyDown:
            return "key-down";
        case K::KeyUp:
            return "key-up";
        case K::PointerLeft:
            return "pointer-left";
        case K::Text:
            return "text";
        case K::Quit:
            return "quit";
        case K::FocusLost:
            return "focus-lost";
        case K::FocusGained:
            return "focus-gained";
        case K::Minimised:
            return "minimised";
        case K::Restored:
            return "restored";
        case K::Resized:
            return "resized";
    }
    // Reached only by a value outside the enumerators; having no default case lets compilers warn
    // about a kind without a name.
    return "unknown";
}

}  // namespace vexel
