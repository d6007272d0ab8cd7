#pragma once
// The base of everything on the native stage: placement, visibility, pointer handlers.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "vexel/display/Painter.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"
#include "vexel/native/NativePointerEvent.h"
#include "vexel/runtime/ListenerList.h"

namespace vexel {

class NativeContainer;
class NativeStage;

/// When a pointer handler runs among the handlers of its element.
enum class NativeHandlerOrder : uint8_t { Normal, Last };

/// An element of the native stage. Placed by x, y and scale in its container's coordinates;
/// drawn in the order of its container's children; hit by the pointer inside localBounds().
class NativeElement : public std::enable_shared_from_this<NativeElement> {
public:
    using PointerHandler = std::function<void(NativePointerEvent&)>;

    virtual ~NativeElement() = default;
    NativeElement() = default;
    NativeElement(const NativeElement&) = delete;
    NativeElement& operator=(const NativeElement&) = delete;

    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double alpha = 1;
    bool visible = true;
    /// False: the pointer passes through the element and everything in it.
    bool pointerEnabled = true;
    std::string name;

    NativeContainer* parent() const { return parent_; }
    /// The stage this element is on (through its containers), or nullptr.
    NativeStage* stage();
    /// Takes the element out of its container (no effect when it has none).
    void removeFromParent();
    /// Visible itself and in every container up to a stage.
    bool shownOnStage();

    /// From this element's coordinates to the stage's.
    Matrix toStage() const;
    Point stageToLocal(Point stagePoint) const;
    /// The area the element covers in its own coordinates.
    virtual Rect localBounds() const = 0;

    /// Adds a handler for one kind of pointer event; handlers run in the order added, those
    /// added with Last after all Normal ones. Dropping the token removes the handler.
    Subscription addPointerHandler(NativePointerKind kind, PointerHandler handler,
                                   NativeHandlerOrder order = NativeHandlerOrder::Normal);
    /// Runs this element's handlers for the event (the stage calls it while the event travels).
    void dispatchPointer(NativePointerEvent& event);

    /// The top-most element at a point of this element's coordinates (this, a child, or none).
    virtual NativeElement* hitTest(Point local);
    /// Draws the element; `toStage` places it, `alpha` is its alpha times its containers'.
    virtual void draw(Painter& painter, const Matrix& toStage, double alpha) = 0;

    // Behaviour of the controls, driven by the stage.
    /// A press on the element (or on something inside it); true to follow the press until it ends.
    virtual bool beginPress(Point local, uint32_t modifiers);
    virtual void pressMoved(Point local);
    /// The press ends; `over`: the release is on the element.
    virtual void endPress(Point local, bool over);
    /// The wheel turned over the element; true when it scrolled something (the turn is used up).
    virtual bool wheelTurned(double notches);
    virtual void hoverChanged(bool hovered);
    virtual bool acceptsFocus() const;
    virtual void focusChanged(bool focused);
    virtual bool keyPressed(const std::string& key, uint32_t modifiers);
    virtual bool textEntered(const std::string& utf8);
    virtual void timePassed(double ms);

    virtual NativeStage* asStage() { return nullptr; }
    virtual bool isStage() const { return false; }

private:
    friend class NativeContainer;
    NativeContainer* parent_ = nullptr;
    std::array<ListenerList<void(NativePointerEvent&)>, kNativePointerKinds> normal_;
    std::array<ListenerList<void(NativePointerEvent&)>, kNativePointerKinds> last_;
};

}  // namespace vexel
