#pragma once
// The base of everything on the display list: placement, visibility, bounds, hit tests,
// conversion between coordinate spaces and drawing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexel/display/Painter.h"
#include "vexel/events/EventDispatcher.h"
#include "vexel/geom/Geometry.h"

namespace vexel {

class DisplayGroup;
class Filter;
class Stage;

/// An object of the display list. Containers hold their children by shared pointer; the
/// parent link is a plain back pointer, cleared on removal. Create nodes with
/// std::make_shared (events and the animator need shared_from_this).
///
/// Rotation is in radians, clockwise on screen (y grows downwards). The pivot is the point
/// of the node's own space that sits at (x, y) in the parent and around which it scales
/// and turns.
class DisplayNode : public EventDispatcher, public std::enable_shared_from_this<DisplayNode> {
public:
    ~DisplayNode() override;

    /// Display nodes alive now (all kinds). Tests compare it before and after a scene.
    static int64_t liveCount();

    double x() const { return x_; }
    double y() const { return y_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    const std::string& name() const { return name_; }
    BlendMode blendMode() const { return blendMode_; }

    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);
    void setPivotX(double v);
    void setPivotY(double v);
    void setScaleX(double v);
    void setScaleY(double v);
    /// Sets both scales.
    void setScale(double v);
    void setRotation(double radians);
    /// Clamped to 0..1.
    void setAlpha(double v);
    void setVisible(bool v);
    void setTouchable(bool v);
    void setName(std::string v) { name_ = std::move(v); }
    void setBlendMode(BlendMode mode);

    /// Size of the bounds in the parent's space; setting it changes the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    DisplayGroup* parent() const { return parent_; }
    /// The topmost ancestor (this node when it has no parent).
    DisplayNode* root();
    /// The stage this node is on, or null.
    Stage* stage() const;
    /// True when `other` is this node or lies inside it.
    bool isSelfOrAncestorOf(const DisplayNode* other) const;

    /// From this node's space to its parent's (cached).
    const Matrix& transformationMatrix() const;
    /// From this node's space to `targetSpace` (null: the space above the root).
    Matrix transformationMatrixTo(const DisplayNode* targetSpace) const;

    /// The node's own rectangle in its own space (leaves; empty for containers).
    virtual Rect localBounds() const { return {}; }
    /// The bounds in `targetSpace` (null: the space above the root).
    virtual Rect getBounds(const DisplayNode* targetSpace) const;

    /// The deepest visible, touchable node under a point of this node's space, or null.
    /// A node that is not touchable hides its whole subtree from hits.
    virtual DisplayNode* hitTest(Point local);

    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    /// Takes the node out of its container (and disposes it when asked).
    void removeFromParent(bool dispose = false);
    /// Releases what the node holds: its listeners, its tweens and delayed calls of the
    /// shared animator, its filter and mask; containers dispose their children too.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    /// Optional pixel operation the renderer applies to the node's drawing.
    const std::shared_ptr<Filter>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<Filter> filter);

    /// A node whose shape limits where this node shows. It is placed in this node's space
    /// and is not a child. A plain colour quad seen without rotation becomes a clip
    /// rectangle; any other mask goes to Painter::pushMask.
    const std::shared_ptr<DisplayNode>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayNode> mask);

    /// Counts changes of this node and everything below it (flattened groups rebuild on it).
    uint64_t contentVersion() const { return contentVersion_; }

    /// Draws the node (when visible) with the transform of its parent to the stage.
    void render(Painter& painter, const Matrix& parentToStage, double parentAlpha);

    /// Collects this node and the nodes below it that listen to `type`, in tree order.
    virtual void collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayNode>>& out);
    /// Sends a non-bubbling event of `type` to this node and every descendant listening.
    void broadcastEventWith(const std::string& type, const Payload& data = {});

    virtual Stage* asStage() { return nullptr; }
    virtual const Stage* asStage() const { return nullptr; }

protected:
    DisplayNode();

    /// Draws the node itself; `toStage` already includes its own transform.
    virtual void paint(Painter& painter, const Matrix& toStage, double alpha) {}
    /// Whether hits may land on this node or below it.
    bool hitAllowed() const { return visible_ && touchable_ && alpha_ > 0; }
    /// Whether a point of this node's space passes the mask (true without a mask).
    bool insideMask(Point local) const;
    /// Marks a change that changes the drawing (bumps the versions up to the root).
    void changed();

    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<void> pinForDispatch() override;

private:
    friend class DisplayGroup;
    void transformChanged();
    Matrix matrixToRoot() const;
    bool paintMask(Painter& painter, const Matrix& toStage);

    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    bool leaving_ = false;
    BlendMode blendMode_ = BlendMode::Normal;
    std::string name_;
    DisplayGroup* parent_ = nullptr;
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = false;
    uint64_t contentVersion_ = 0;
    std::shared_ptr<Filter> filter_;
    std::shared_ptr<DisplayNode> mask_;
};

}  // namespace vexel
