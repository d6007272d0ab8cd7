/*
 * Places a node in its parent, measures it, hit-tests it and draws it through a Painter. A
 * placement setter that changes a value marks the cached matrix dirty and bumps contentVersion_ up
 * to the root, which tells filter and flattening caches that they are stale. Conversions between
 * spaces chain these matrices while walking the parent_ pointers. render carries transform and
 * alpha down the tree and wraps the virtual paint in the node's mask and filter.
 */
#include "vexel/display/DisplayNode.h"

#include <cmath>

#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Filter.h"
#include "vexel/display/Stage.h"

namespace vexel {

namespace {
int64_t gLiveNodes = 0;

// Compares with exact zero, so even a half turn counts as rotated: sin(pi) leaves about 1.2e-16 in
// b and the mask then takes the pushMask route.
bool axisAligned(const Matrix& m) {
    return m.b == 0 && m.c == 0;
}
}  // namespace

DisplayNode::DisplayNode() {
    ++gLiveNodes;
}

DisplayNode::~DisplayNode() {
    --gLiveNodes;
}

int64_t DisplayNode::liveCount() {
    return gLiveNodes;
}

void DisplayNode::setX(double v) {
    if (x_ == v) return;
    x_ = v;
    transformChanged();
}
void DisplayNode::setY(double v) {
    if (y_ == v) return;
    y_ = v;
    transformChanged();
}
void DisplayNode::setPosition(double px, double py) {
    setX(px);
    setY(py);
}
void DisplayNode::setPivotX(double v) {
    if (pivotX_ == v) return;
    pivotX_ = v;
    transformChanged();
}
void DisplayNode::setPivotY(double v) {
    if (pivotY_ == v) return;
    pivotY_ = v;
    transformChanged();
}
void DisplayNode::setScaleX(double v) {
    if (scaleX_ == v) return;
    scaleX_ = v;
    transformChanged();
}
void DisplayNode::setScaleY(double v) {
    if (scaleY_ == v) return;
    scaleY_ = v;
    transformChanged();
}
void DisplayNode::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayNode::setRotation(double radians) {
    if (rotation_ == radians) return;
    rotation_ = radians;
    transformChanged();
}
void DisplayNode::setAlpha(double v) {
    // Clamping comes before the comparison, so setting 1.5 on an opaque node is no change and
    // leaves caches valid.
    v = std::clamp(v, 0.0, 1.0);
    if (alpha_ == v) return;
    alpha_ = v;
    changed();
}
void DisplayNode::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
}
// Touchability affects hits but not drawing, so the content version stays as it is.
void DisplayNode::setTouchable(bool v) {
    touchable_ = v;
}
void DisplayNode::setBlendMode(BlendMode mode) {
    if (blendMode_ == mode) return;
    blendMode_ = mode;
    changed();
}

// Only this node's matrix goes stale. Matrices of nodes below are relative to their own parents
// and stay valid.
void DisplayNode::transformChanged() {
    matrixDirty_ = true;
    changed();
}

void DisplayNode::changed() {
    for (DisplayNode* n = this; n; n = n->parent_) ++n->contentVersion_;
}

double DisplayNode::width() const {
    return getBounds(parent_).width;
}
double DisplayNode::height() const {
    return getBounds(parent_).height;
}

// Scales by the ratio of wanted to measured width: at scaleX 2 and width 50, setWidth(100) gives
// scaleX 4. A mirrored node keeps its negative sign.
void DisplayNode::setWidth(double w) {
    double current = width();
    if (current == 0 && scaleX_ != 1) {  // a node squashed to nothing: measure it unscaled
        setScaleX(1);
        current = width();
    }
    // Nothing to measure even at scale 1, so no factor could reach the width. The division is
    // skipped, and a scale reset above stays at 1.
    if (current == 0) return;
    setScaleX(scaleX_ * w / current);
}

void DisplayNode::setHeight(double h) {
    double current = height();
    if (current == 0 && scaleY_ != 1) {
        setScaleY(1);
        current = height();
    }
    if (current == 0) return;
    setScaleY(scaleY_ * h / current);
}

DisplayNode* DisplayNode::root() {
    DisplayNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Stage* DisplayNode::stage() const {
    const DisplayNode* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<DisplayNode*>(n)->asStage();
}

bool DisplayNode::isSelfOrAncestorOf(const DisplayNode* other) const {
    for (const DisplayNode* n = other; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// The translation is chosen so that the pivot lands on (x, y). With x 100, pivotX 10 and scaleX 2
// the offset is 80, and the pivot maps to 10 * 2 + 80 = 100. The unrotated branch also keeps b and
// c at exact zero, which axisAligned relies on.
const Matrix& DisplayNode::transformationMatrix() const {
    if (!matrixDirty_) return matrix_;
    matrixDirty_ = false;
    if (rotation_ == 0) {
        matrix_ = {scaleX_, 0, 0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_};
    } else {
        double cs = std::cos(rotation_), sn = std::sin(rotation_);
        double a = scaleX_ * cs, b = scaleX_ * sn, c = -scaleY_ * sn, d = scaleY_ * cs;
        matrix_ = {a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d};
    }
    return matrix_;
}

Matrix DisplayNode::matrixToRoot() const {
    Matrix m;
    // Own transform first, then each ancestor's. The root's own matrix is included, so the result
    // lies in the space above the root.
    for (const DisplayNode* n = this; n; n = n->parent_) m = m.then(n->transformationMatrix());
    return m;
}

Matrix DisplayNode::transformationMatrixTo(const DisplayNode* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace && targetSpace == parent_) return transformationMatrix();
    // Walk up to the target when it is an ancestor: no inversion, no rounding from it.
    Matrix m;
    for (const DisplayNode* n = this; n; n = n->parent_) {
        if (n == targetSpace) return m;
        m = m.then(n->transformationMatrix());
    }
    if (!targetSpace) return m;
    // The target is not an ancestor: m now leads to the space above the root, and the target's
    // inverted chain leads down from there. For a sibling the shared ancestors cancel out, apart
    // from rounding.
    return m.then(targetSpace->matrixToRoot().inverted());
}

Rect DisplayNode::getBounds(const DisplayNode* targetSpace) const {
    return transformationMatrixTo(targetSpace).applyToRect(localBounds());
}

// Tests the mask's bounding rectangle in its own space, not its drawn shape, so a hit may land
// where a transparent part of the mask hides the node.
bool DisplayNode::insideMask(Point local) const {
    if (!mask_) return true;
    Point inMask;
    if (mask_->parent()) {  // a mask on the display list stays where it is
        inMask = mask_->globalToLocal(localToGlobal(local));
    } else {
        // A mask scaled to nothing has no inverse and shows nothing, so no point passes.
        if (mask_->transformationMatrix().determinant() == 0) return false;
        inMask = mask_->transformationMatrix().inverted().apply(local);
    }
    return mask_->getBounds(mask_.get()).contains(inMask.x, inMask.y);
}

DisplayNode* DisplayNode::hitTest(Point local) {
    if (!hitAllowed() || !insideMask(local)) return nullptr;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

Point DisplayNode::localToGlobal(Point local) const {
    return matrixToRoot().apply(local);
}

Point DisplayNode::globalToLocal(Point global) const {
    return matrixToRoot().inverted().apply(global);
}

void DisplayNode::removeFromParent(bool dispose) {
    if (parent_) {
        // The container may hold the last reference to this node, so no member is touched after
        // this call.
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

// Leaves the node in its container; removeFromParent handles that side. The mask is only released,
// not disposed, since others may share it.
void DisplayNode::dispose() {
    disposed_ = true;
    removeEventListeners();
    Animator::shared().removeByTarget(this);
    filter_.reset();
    mask_.reset();
}

void DisplayNode::setFilter(std::shared_ptr<Filter> filter) {
    filter_ = std::move(filter);
    changed();
}

void DisplayNode::setMask(std::shared_ptr<DisplayNode> mask) {
    mask_ = std::move(mask);
    changed();
}

// Returns true after pushClip and false after pushMask; render needs the answer to call the
// matching pop.
bool DisplayNode::paintMask(Painter& painter, const Matrix& toStage) {
    // A mask on the stage stays where it is; any other mask lives in this node's space.
    Matrix parentToStage = mask_->parent() ? mask_->parent()->transformationMatrixTo(nullptr) : toStage;
    Matrix maskToStage = mask_->transformationMatrix().then(parentToStage);
    if (dynamic_cast<const ColorQuad*>(mask_.get()) && axisAligned(maskToStage)) {
        painter.pushClip(maskToStage.applyToRect(mask_->localBounds()));
        return true;
    }
    // Passes the parent's transform, not maskToStage, because the painter calls mask.render, which
    // applies the mask's own transform itself.
    painter.pushMask(*mask_, parentToStage);
    return false;
}

void DisplayNode::render(Painter& painter, const Matrix& parentToStage, double parentAlpha) {
    if (!visible_ || alpha_ <= 0) return;
    // Alphas multiply down the tree: 0.5 inside a parent at 0.5 draws at 0.25.
    double alpha = parentAlpha * alpha_;
    if (alpha <= 0) return;
    Matrix toStage = transformationMatrix().then(parentToStage);
    bool clipped = false;
    // The mask is pushed before the filter and popped after it, so it also limits what the filter
    // spreads beyond the drawing. It applies to a cached filter result too.
    if (mask_) clipped = paintMask(painter, toStage);
    if (!filter_) {
        paint(painter, toStage, alpha);
    } else if (const Rect bounds = toStage.applyToRect(getBounds(this));
               !painter.drawCachedFilter(*this, contentVersion_, bounds, alpha)) {
        painter.pushFilter(*filter_, bounds);
        paint(painter, toStage, alpha);
        painter.popFilter();
    }
    if (mask_) {
        if (clipped)
            painter.popClip();
        else
            painter.popMask();
    }
}

void DisplayNode::collectListeners(const std::string& type, std::vector<std::shared_ptr<DisplayNode>>& out) {
    if (!hasEventListener(type)) return;
    // A node not owned by a shared pointer cannot be pinned and is left out.
    if (auto self = weak_from_this().lock()) out.push_back(std::move(self));
}

void DisplayNode::broadcastEventWith(const std::string& type, const Payload& data) {
    // The list is complete before the first dispatch, and it owns its nodes. Listeners may
    // therefore change the tree: a node removed midway stays alive and still gets the event.
    std::vector<std::shared_ptr<DisplayNode>> listeners;
    collectListeners(type, listeners);
    for (auto& node : listeners) node->dispatchEventWith(type, false, data);
}

EventDispatcher* DisplayNode::bubbleParent() const {
    return parent_;
}

// The returned pointer keeps the node alive while its listeners run, even if one of them drops the
// last other reference. It is null for a node without a shared owner.
std::shared_ptr<void> DisplayNode::pinForDispatch() {
    return weak_from_this().lock();
}

}  // namespace vexel
