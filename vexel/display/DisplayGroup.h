#pragma once
// A display node that holds other nodes, drawn in order (the last on top).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/display/DisplayNode.h"

namespace vexel {

/// A container of display nodes. Children are owned (shared pointers); their events
/// ("added", "removed", "addedToStage", "removedFromStage") may change the container while
/// they run: removal and insertion look the child up again afterwards.
class DisplayGroup : public DisplayNode {
public:
    DisplayGroup() = default;
    ~DisplayGroup() override;

    /// Adds on top; a child of another container moves here. Returns the child, or null
    /// when it cannot be added (null, a stage, this group or one of its ancestors).
    std::shared_ptr<DisplayNode> addChild(std::shared_ptr<DisplayNode> child);
    std::shared_ptr<DisplayNode> addChildAt(std::shared_ptr<DisplayNode> child, int index);
    /// Removes a child (null when it is not one).
    std::shared_ptr<DisplayNode> removeChild(const DisplayNode* child, bool dispose = false);
    std::shared_ptr<DisplayNode> removeChildAt(int index, bool dispose = false);
    /// Removes the children from `begin` to `end` inclusive (end < 0: to the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return static_cast<int>(children_.size()); }
    /// The child at index (negative: counted from the end), or null.
    std::shared_ptr<DisplayNode> getChildAt(int index) const;
    std::shared_ptr<DisplayNode> getChildByName(const std::string& name) const;
    /// Index of a child, or -1.
    int getChildIndex(const DisplayNode* child) const;
    void setChildIndex(const DisplayNode* child, int index);
    void swapChildren(const DisplayNode* a, const DisplayNode* b);
    void swapChildrenAt(int a, int b);
    /// Stable sort of the children (drawing order).
    void sortChildren(const std::function<bool(const DisplayNode&, const DisplayNode&)>& less);
    /// True for this group and everything inside it.
    bool contains(const DisplayNode* node) const { return isSelfOrAncestorOf(node); }
    const std::vector<std::shared_ptr<DisplayNode>>& children() const { return children_; }

    /// A rectangle of the group's own space outside which nothing of it shows or is hit.
    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> rect);

    /// Asks the renderer to keep the group's drawing as one cached batch, rebuilt when
    /// contentVersion() changes.
    void flatten();
    void unflatten();
    bool isFlattened() const { return flattened_; }

    Rect getBounds(const DisplayNode* targetSpace) const override;
    DisplayNode* hitTest(Point local) override;
    void dispose() override;
    void collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayNode>>& out) override;

protected:
    void paint(Painter& painter, const Matrix& toStage, double alpha) override;
    /// The children only (clip and flattening are handled by paint).
    void paintChildren(Painter& painter, const Matrix& toStage, double alpha);

private:
    bool canAdopt(const DisplayNode* child) const;
    void detach(const std::shared_ptr<DisplayNode>& child);

    std::vector<std::shared_ptr<DisplayNode>> children_;
    std::optional<Rect> clipRect_;
    bool flattened_ = false;
};

}  // namespace vexel
