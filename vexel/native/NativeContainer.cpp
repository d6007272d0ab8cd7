/*
 * Keeps an ordered list of shared children and, for each child, a plain pointer back to its
 * container. Adding and removing change both together, so an element sits in one container at
 * most. Hit testing walks the list from the end and drawing from the start, so what is painted on
 * top is also hit first.
 */
#include "vexel/native/NativeContainer.h"

#include <algorithm>

namespace vexel {

// Children may live on through shared pointers held elsewhere, and their back pointer must not
// outlast the container.
NativeContainer::~NativeContainer() {
    for (auto& child : children_) child->parent_ = nullptr;
}

void NativeContainer::addChild(const std::shared_ptr<NativeElement>& child) {
    addChildAt(child, children_.size());
}

void NativeContainer::addChildAt(const std::shared_ptr<NativeElement>& child, size_t index) {
    if (!child || child.get() == this) return;
    // A container cannot go inside its own subtree.
    for (NativeElement* p = this; p != nullptr; p = p->parent()) {
        if (p == child.get()) return;
    }
    // The argument may refer to an entry of a child list, as childAt returns, which the removal
    // below would change or destroy.
    auto keep = child;
    child->removeFromParent();
    // Clamped after the removal, which may have shortened this list: moving the first of three
    // children to index 3 finds two left and puts it at 2, on top.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
}

bool NativeContainer::removeChild(NativeElement* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    auto keep = *it;  // alive until it is out of the list
    children_.erase(it);
    keep->parent_ = nullptr;
    return true;
}

void NativeContainer::removeChildren() {
    // Emptied first, so when the children are released at the end of the method the list no longer
    // holds them and their parent pointers are cleared.
    auto old = std::move(children_);
    children_.clear();
    for (auto& child : old) child->parent_ = nullptr;
}

// Looks at direct children only; among equal names the lowest in drawing order wins.
std::shared_ptr<NativeElement> NativeContainer::childByName(std::string_view wanted) const {
    for (const auto& child : children_) {
        if (child->name == wanted) return child;
    }
    return nullptr;
}

// Climbs from the element, so the container counts as containing itself and null gives false.
bool NativeContainer::contains(const NativeElement* element) const {
    for (const NativeElement* e = element; e != nullptr; e = e->parent()) {
        if (e == this) return true;
    }
    return false;
}

Rect NativeContainer::localBounds() const {
    Rect all;
    for (const auto& child : children_) {
        if (!child->visible) continue;
        all = all.united(nativeLocalMatrix(*child).applyToRect(child->localBounds()));
    }
    return all;
}

NativeElement* NativeContainer::hitTest(Point local) {
    if (!visible || !pointerEnabled) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        NativeElement& child = **it;
        const Matrix place = nativeLocalMatrix(child);
        // A child squeezed to nothing covers nothing.
        if (!child.visible || !child.pointerEnabled || place.determinant() == 0) continue;
        // A miss falls through to the next sibling below, so gaps between a child's own children
        // do not block the pointer.
        if (NativeElement* hit = child.hitTest(place.inverted().apply(local))) return hit;
    }
    return nullptr;
}

void NativeContainer::draw(Painter& painter, const Matrix& toStage, double alpha) {
    // A copy: a child drawn may not change the list, but keep the children alive regardless.
    auto children = children_;
    for (const auto& child : children) {
        if (!child->visible || child->alpha <= 0) continue;
        // The child's placement applies first: x 10 inside a container drawn at scale 2 and x 100
        // lands at 120.
        child->draw(painter, nativeLocalMatrix(*child).then(toStage), alpha * child->alpha);
    }
}

}  // namespace vexel
