/*
 * Gives native elements their placement, their link to the stage and their pointer handlers.
 * Questions about the stage are answered by climbing the parent pointers each time, so nothing
 * needs updating when an element moves to another container. The control hooks at the end do
 * nothing by default.
 */
#include "vexel/native/NativeElement.h"

#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeStage.h"

namespace vexel {

namespace {
size_t slot(NativePointerKind kind) {
    // The kind's value is the array index, so it must stay below kNativePointerKinds.
    return static_cast<size_t>(kind);
}

void runHandlers(const ListenerList<void(NativePointerEvent&)>& list, NativePointerEvent& event) {
    list.visit([&](const NativeElement::PointerHandler& fn) {
        // Checked before the call as well, because a Normal handler may have stopped the event
        // before the Last list starts.
        if (event.stoppedImmediately()) return false;
        fn(event);
        return !event.stoppedImmediately();
    });
}
}  // namespace

NativeStage* NativeElement::stage() {
    NativeElement* e = this;
    while (e->parent_ != nullptr) e = e->parent_;
    // Gives nullptr when the topmost container is not a stage, as for an element not yet added.
    return e->asStage();
}

void NativeElement::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(this);
}

bool NativeElement::shownOnStage() {
    for (NativeElement* e = this; e != nullptr; e = e->parent_) {
        // Tested before the stage check, so a hidden stage hides everything on it.
        if (!e->visible) return false;
        if (e->asStage() != nullptr) return true;
    }
    return false;
}

Matrix NativeElement::toStage() const {
    Matrix m{scaleX, 0, 0, scaleY, x, y};
    // Stops below the stage, whose own placement is left out. An element at x 5 in a container at
    // x 100 and scale 2 comes to 110.
    for (const NativeElement* p = parent_; p != nullptr && !p->isStage(); p = p->parent_) {
        m = m.then(Matrix{p->scaleX, 0, 0, p->scaleY, p->x, p->y});
    }
    return m;
}

Point NativeElement::stageToLocal(Point stagePoint) const {
    // Needs nonzero scales all the way up, since a flattened matrix has no inverse.
    return toStage().inverted().apply(stagePoint);
}

Subscription NativeElement::addPointerHandler(NativePointerKind kind, PointerHandler handler,
                                              NativeHandlerOrder order) {
    auto& lists = order == NativeHandlerOrder::Last ? last_ : normal_;
    return lists[slot(kind)].add(std::move(handler));
}

void NativeElement::dispatchPointer(NativePointerEvent& event) {
    runHandlers(normal_[slot(event.kind())], event);
    runHandlers(last_[slot(event.kind())], event);
}

NativeElement* NativeElement::hitTest(Point local) {
    if (!visible || !pointerEnabled) return nullptr;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

// Refusing is the default: a control takes part in presses, the wheel, focus or keys only by
// overriding the hook.
bool NativeElement::beginPress(Point, uint32_t) {
    return false;
}
void NativeElement::pressMoved(Point) {}
void NativeElement::endPress(Point, bool) {}
bool NativeElement::wheelTurned(double) {
    return false;
}
void NativeElement::hoverChanged(bool) {}
bool NativeElement::acceptsFocus() const {
    return false;
}
void NativeElement::focusChanged(bool) {}
bool NativeElement::keyPressed(const std::string&, uint32_t) {
    return false;
}
bool NativeElement::textEntered(const std::string&) {
    return false;
}
void NativeElement::timePassed(double) {}

}  // namespace vexel
