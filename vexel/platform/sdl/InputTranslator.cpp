/*
 * Turns each SDL event into zero, one or two neutral events. translate sends mouse, key and window
 * events to their own handlers and builds wheel, text and quit events itself. The mouse and key
 * handlers share the state of the current touch: which button began it, whether the second finger
 * is down, and the last position. setWindow has to come before translate, because stage positions
 * and the mirrored finger are computed from the size and view port it stores.
 */
#include "vexel/platform/sdl/InputTranslator.h"

namespace vexel {

namespace {
constexpr int kPrimary = 0;
constexpr int kMirror = 1;

bool isCtrl(SDL_Keycode key) {
    return key == SDLK_LCTRL || key == SDLK_RCTRL;
}
}  // namespace

void InputTranslator::setWindow(int width, int height, const ViewPort& viewPort) {
    width_ = width;
    height_ = height;
    viewPort_ = viewPort;
}

std::vector<InputEvent> InputTranslator::translate(const SDL_Event& event) {
    std::vector<InputEvent> out;
    InputEvent simple;
    // The timestamp sits at the same place in every SDL event type, so it can be read before the
    // type is known.
    simple.timestampMs = event.common.timestamp;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            mouseDown(event.button, out);
            break;
        case SDL_MOUSEBUTTONUP:
            mouseUp(event.button, out);
            break;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion, out);
            break;
        case SDL_MOUSEWHEEL: {
            simple.kind = InputEvent::Kind::Wheel;
            // SDL reports reversed scrolling with a flag and leaves the sign as it is; a flipped
            // preciseY of -1.5 becomes 1.5 here.
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            simple.wheelX = event.wheel.preciseX * flip;
            simple.wheelY = event.wheel.preciseY * flip;
            simple.window = {double(event.wheel.mouseX), double(event.wheel.mouseY)};
            simple.stage = viewPort_.toStage(simple.window);
            out.push_back(simple);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key, out);
            break;
        case SDL_TEXTINPUT:
            simple.kind = InputEvent::Kind::Text;
            simple.text = event.text.text;
            out.push_back(simple);
            break;
        case SDL_QUIT:
            simple.kind = InputEvent::Kind::Quit;
            out.push_back(simple);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window, out);
            break;
        default:
            break;
    }
    return out;
}

InputEvent InputTranslator::pointer(InputEvent::Kind kind, int touchId, Point window,
                                    uint32_t timestamp) const {
    InputEvent e;
    e.kind = kind;
    e.touchId = touchId;
    e.window = window;
    e.stage = viewPort_.toStage(window);
    e.timestampMs = timestamp;
    return e;
}

// Reflects through the window's centre: in a 768 x 1024 window, (100, 200) becomes (668, 824).
Point InputTranslator::mirrored(Point window) const {
    return {width_ - window.x, height_ - window.y};
}

void InputTranslator::mouseDown(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out) {
    if (e.button != SDL_BUTTON_LEFT && e.button != SDL_BUTTON_RIGHT) return;
    if (down_) return;  // the other button while one is held changes nothing
    const Point p{double(e.x), double(e.y)};
    down_ = true;
    rightDown_ = e.button == SDL_BUTTON_RIGHT;
    last_ = p;
    out.push_back(pointer(InputEvent::Kind::PointerBegan, kPrimary, p, e.timestamp));
    // The second finger begins after the primary one, so receivers see touch 0 before touch 1.
    if (rightDown_ || ctrl_) {
        mirror_ = true;
        out.push_back(pointer(InputEvent::Kind::PointerBegan, kMirror, mirrored(p), e.timestamp));
    }
}

void InputTranslator::mouseUp(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out) {
    // While the left button holds the touch, a right release is ignored, and the other way round.
    if (!down_ || (e.button == SDL_BUTTON_RIGHT) != rightDown_) return;
    const Point p{double(e.x), double(e.y)};
    out.push_back(pointer(InputEvent::Kind::PointerEnded, kPrimary, p, e.timestamp));
    if (mirror_) out.push_back(pointer(InputEvent::Kind::PointerEnded, kMirror, mirrored(p), e.timestamp));
    // ctrl_ is left alone: Ctrl may still be held, and the next press then begins with two fingers
    // again.
    down_ = rightDown_ = mirror_ = false;
    last_ = p;
}

void InputTranslator::mouseMotion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out) {
    const Point p{double(e.x), double(e.y)};
    // Kept while hovering as well as dragging, since key needs a position and keyboard events
    // carry none.
    last_ = p;
    if (!down_) {
        out.push_back(pointer(InputEvent::Kind::Hover, kPrimary, p, e.timestamp));
        return;
    }
    out.push_back(pointer(InputEvent::Kind::PointerMoved, kPrimary, p, e.timestamp));
    if (mirror_) out.push_back(pointer(InputEvent::Kind::PointerMoved, kMirror, mirrored(p), e.timestamp));
}

void InputTranslator::key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out) {
    if (isCtrl(e.keysym.sym)) {
        // Followed even with no button down, so that mouseDown knows whether to add the second
        // finger.
        ctrl_ = e.type == SDL_KEYDOWN;
        // Ctrl pressed or released mid-drag adds or lifts the second finger (the right
        // button keeps its own).
        if (down_ && !rightDown_ && ctrl_ != mirror_) {
            mirror_ = ctrl_;
            out.push_back(pointer(mirror_ ? InputEvent::Kind::PointerBegan : InputEvent::Kind::PointerEnded,
                                  kMirror, mirrored(last_), e.timestamp));
        }
    }
    // Repeats are dropped, so a held key gives one KeyDown. Ctrl itself also goes on from here as
    // an ordinary key.
    if (e.repeat) return;
    InputEvent k;
    k.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    k.timestampMs = e.timestamp;
    // Escape stands in for the system's back key on a desktop keyboard.
    if (e.keysym.scancode == SDL_SCANCODE_AC_BACK || e.keysym.sym == SDLK_ESCAPE)
        k.key = "Back";
    else
        k.key = SDL_GetKeyName(e.keysym.sym);
    // SDL gives an empty name for keys it has no name for.
    if (k.key.empty()) return;
    out.push_back(k);
}

void InputTranslator::windowEvent(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
    InputEvent w;
    w.timestampMs = e.timestamp;
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            w.kind = InputEvent::Kind::FocusLost;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            w.kind = InputEvent::Kind::PointerLeft;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            w.kind = InputEvent::Kind::FocusGained;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            w.kind = InputEvent::Kind::Minimised;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            w.kind = InputEvent::Kind::Restored;
            break;
        // SDL sends this for every size change, also one made by the program, while
        // SDL_WINDOWEVENT_RESIZED covers only changes from outside.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            w.kind = InputEvent::Kind::Resized;
            w.width = e.data1;
            w.height = e.data2;
            break;
        default:
            // Returns instead of breaking, since w still has the default kind, Quit, and would be
            // pushed as a request to quit.
            return;
    }
    out.push_back(w);
}

}  // namespace vexel
