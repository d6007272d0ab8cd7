#pragma once
// A group of native elements drawn and hit in child order.

#include <memory>
#include <string_view>
#include <vector>

#include "vexel/native/NativeElement.h"

namespace vexel {

/// Holds child elements: the first child is drawn first, the last one is on top. The
/// container covers what its children cover and is hit only through them.
class NativeContainer : public NativeElement {
public:
    /// Adds (or moves) the child to the top; it leaves its former container.
    void addChild(const std::shared_ptr<NativeElement>& child);
    /// Adds (or moves) the child at an index (clamped to the number of children).
    void addChildAt(const std::shared_ptr<NativeElement>& child, size_t index);
    /// False when it is not a child of this container.
    bool removeChild(NativeElement* child);
    void removeChildren();

    size_t numChildren() const { return children_.size(); }
    const std::shared_ptr<NativeElement>& childAt(size_t index) const { return children_.at(index); }
    std::shared_ptr<NativeElement> childByName(std::string_view name) const;
    bool contains(const NativeElement* element) const;

    Rect localBounds() const override;
    NativeElement* hitTest(Point local) override;
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;

    ~NativeContainer() override;

private:
    std::vector<std::shared_ptr<NativeElement>> children_;
};

/// The transform from a child's coordinates to its container's.
inline Matrix nativeLocalMatrix(const NativeElement& e) {
    return Matrix{e.scaleX, 0, 0, e.scaleY, e.x, e.y};
}

}  // namespace vexel
