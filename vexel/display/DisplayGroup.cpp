/*
 * Keeps an ordered list of child nodes and passes painting, hit tests, bounds and disposal down to
 * them. List order is drawing order: paint goes from first to last, hitTest from last to first.
 * The list owns the children, while each child's parent_ is a plain pointer back that must change
 * together with the list. Added and Removed listeners run in the middle of those changes and may
 * move nodes themselves, so parent and position are checked again after events.
 */
#include "vexel/display/DisplayGroup.h"

#include <algorithm>

#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

DisplayGroup::~DisplayGroup() {
    for (auto& child : children_) child->parent_ = nullptr;  // children may live on elsewhere
}

// The null test comes first because the others dereference child. The last test keeps the tree
// free of cycles: a group placed inside its own descendant would make painting recurse without
// end.
bool DisplayGroup::canAdopt(const DisplayNode* child) const {
    if (!child) {
        logLine("DisplayGroup: refused to add a null child");
        return false;
    }
    if (child->asStage()) {
        logLine("DisplayGroup: refused to add a stage as a child");
        return false;
    }
    if (child->isSelfOrAncestorOf(this)) {
        logLine("DisplayGroup: refused to add '" + child->name() + "' inside itself");
        return false;
    }
    return true;
}

std::shared_ptr<DisplayNode> DisplayGroup::addChild(std::shared_ptr<DisplayNode> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayNode> DisplayGroup::addChildAt(std::shared_ptr<DisplayNode> child, int index) {
    if (!canAdopt(child.get())) return nullptr;
    // Already a child here, so it only moves and no events are sent. The index is cut to the last
    // place: with 3 children, addChild on the first passes 3 and moves it to 2.
    if (child->parent_ == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    // Tested before the child leaves its old parent, so a refused index changes nothing.
    if (index < 0 || index > numChildren()) {
        logLine("DisplayGroup: child index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    child->removeFromParent();
    if (child->parent_) {  // a listener of the removal put it somewhere else
        logLine("DisplayGroup: '" + child->name() + "' was adopted elsewhere while moving here");
        return nullptr;
    }
    index = std::min(index, numChildren());  // the removal may have shortened this list
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    changed();
    child->dispatchEventWith(EventType::Added, true);
    // An Added listener may have moved the child on, so its parent is checked again before the
    // broadcast.
    if (child->parent_ == this && stage()) child->broadcastEventWith(EventType::AddedToStage);
    return child;
}

std::shared_ptr<DisplayNode> DisplayGroup::removeChild(const DisplayNode* child, bool dispose) {
    int index = getChildIndex(child);
    return index < 0 ? nullptr : removeChildAt(index, dispose);
}

std::shared_ptr<DisplayNode> DisplayGroup::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) {
        logLine("DisplayGroup: child index " + std::to_string(index) + " out of range");
        return nullptr;
    }
    // A copy, not a reference into the list: it keeps the child alive after detach erases its
    // entry.
    auto child = children_[static_cast<size_t>(index)];
    if (!child->leaving_) {
        // A listener that moves the child on would come back here: it is told only once.
        struct Leaving {
            DisplayNode& node;
            explicit Leaving(DisplayNode& n) : node(n) { node.leaving_ = true; }
            ~Leaving() { node.leaving_ = false; }
        } leaving(*child);
        // If a listener removes the child itself, that nested call skips the events and detaches
        // it; the detach below then finds nothing to do.
        child->dispatchEventWith(EventType::Removed, true);
        if (child->parent_ == this && stage()) child->broadcastEventWith(EventType::RemovedFromStage);
    }
    detach(child);
    if (dispose && !child->parent_) child->dispose();  // not when a listener adopted it meanwhile
    return child;
}

// Searches again instead of trusting an old index. When the child is no longer here, parent_ is
// left alone, since it may already point to a new group.
void DisplayGroup::detach(const std::shared_ptr<DisplayNode>& child) {
    auto it = std::find(children_.begin(), children_.end(), child);  // listeners may have moved it
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    changed();
}

// end is inclusive, and a negative or too large end means the last child. Each pass removes at
// begin because the rest slide down: of 5 children, 1 to 3 removes index 1 three times. The size
// test covers listeners that remove more.
void DisplayGroup::removeChildren(int begin, int end, bool dispose) {
    begin = std::max(begin, 0);
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

std::shared_ptr<DisplayNode> DisplayGroup::getChildAt(int index) const {
    // Negative indices count from the end: -1 is the last child. With 3 children, -4 becomes -1
    // and gives nullptr.
    if (index < 0) index += numChildren();
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayNode> DisplayGroup::getChildByName(const std::string& name) const {
    for (const auto& child : children_)
        if (child->name() == name) return child;
    return nullptr;
}

int DisplayGroup::getChildIndex(const DisplayNode* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// index is the final place, counted after the child is taken out: moving a to 2 in a, b, c, d
// gives b, c, a, d.
void DisplayGroup::setChildIndex(const DisplayNode* child, int index) {
    int old = getChildIndex(child);
    if (old < 0 || index < 0 || index >= numChildren()) {
        logLine("DisplayGroup: cannot move a child to index " + std::to_string(index));
        return;
    }
    if (old == index) return;
    auto node = children_[static_cast<size_t>(old)];
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, node);
    changed();
}

void DisplayGroup::swapChildren(const DisplayNode* a, const DisplayNode* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayGroup::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        logLine("DisplayGroup: cannot swap children that are not here");
        return;
    }
    std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
    changed();
}

void DisplayGroup::sortChildren(const std::function<bool(const DisplayNode&, const DisplayNode&)>& less) {
    // Stable, so children that compare equal keep their drawing order.
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const std::shared_ptr<DisplayNode>& a, const std::shared_ptr<DisplayNode>& b) {
                         return less(*a, *b);
                     });
    changed();
}

void DisplayGroup::setClipRect(std::optional<Rect> rect) {
    clipRect_ = rect;
    changed();
}

void DisplayGroup::flatten() {
    flattened_ = true;
    changed();
}

void DisplayGroup::unflatten() {
    flattened_ = false;
    changed();
}

Rect DisplayGroup::getBounds(const DisplayNode* targetSpace) const {
    Matrix toTarget = transformationMatrixTo(targetSpace);
    if (children_.empty()) {
        Point origin = toTarget.apply(0, 0);
        return {origin.x, origin.y, 0, 0};
    }
    // The first child's box starts the union; starting from an empty Rect would pull in the point
    // (0, 0). Boxes (0, 0, 10, 10) and (20, 5, 10, 10) join to (0, 0, 30, 15).
    bool first = true;
    Rect all;
    for (const auto& child : children_) {
        Rect r = child->getBounds(targetSpace);
        if (first) {
            all = r;
            first = false;
            continue;
        }
        double l = std::min(all.x, r.x), t = std::min(all.y, r.y);
        all = {l, t, std::max(all.right(), r.right()) - l, std::max(all.bottom(), r.bottom()) - t};
    }
    if (clipRect_) all = all.intersected(toTarget.applyToRect(*clipRect_));
    return all;
}

DisplayNode* DisplayGroup::hitTest(Point local) {
    if (!hitAllowed() || !insideMask(local)) return nullptr;
    if (clipRect_ && !clipRect_->contains(local.x, local.y)) return nullptr;
    // Topmost child first, since later children are painted over earlier ones. The group never
    // returns itself, so a point between children hits nothing.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayNode* child = it->get();
        const Matrix& m = child->transformationMatrix();
        if (!child->hitAllowed() || m.determinant() == 0) continue;  // squashed flat: nothing to hit
        Point inChild = m.inverted().apply(local);
        if (DisplayNode* hit = child->hitTest(inChild)) return hit;
    }
    return nullptr;
}

void DisplayGroup::dispose() {
    // The list is emptied before any child is disposed, so code run by a child's dispose sees a
    // group without children. No Removed events are sent on this path.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        child->parent_ = nullptr;
        child->dispose();
    }
    DisplayNode::dispose();
}

void DisplayGroup::collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayNode>>& out) {
    DisplayNode::collectListeners(type, out);
    for (auto& child : children_) child->collectListeners(type, out);
}

void DisplayGroup::paint(Painter& painter, const Matrix& toStage, double alpha) {
    if (clipRect_) painter.pushClip(toStage.applyToRect(*clipRect_));
    if (!flattened_) {
        // When beginFlattened returns true the children are not painted at all; when false they
        // are painted and endFlattened closes the pass.
        paintChildren(painter, toStage, alpha);
    } else if (!painter.beginFlattened(*this, contentVersion(), toStage, alpha)) {
        paintChildren(painter, toStage, alpha);
        painter.endFlattened(*this);
    }
    if (clipRect_) painter.popClip();
}

void DisplayGroup::paintChildren(Painter& painter, const Matrix& toStage, double alpha) {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->render(painter, toStage, alpha);
}

}  // namespace vexel
