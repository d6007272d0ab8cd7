#pragma once
// Stands where the crescent of the half-moon particles will be until it is built.

#include <memory>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of one crescent: it keeps its picture index, scale, rotation and alpha and
/// draws nothing. The particle issue builds it and replaces this file.
class HalfMoon : public PendingElement {
public:
    explicit HalfMoon(int index, double scale = 1, double degrees = 0, double alpha = 1)
        : PendingElement("HalfMoon"), index_(index), scale_(scale) {
        setRotation(degrees * 3.14159265358979323846 / 180);
        setAlpha(alpha);
    }
    int index() const { return index_; }
    double scale() const { return scale_; }
    void setScale(double value) { scale_ = value; }
    void setDegrees(double value) { setRotation(value * 3.14159265358979323846 / 180); }
    void destroy() { removeFromParent(true); }

private:
    int index_;
    double scale_;
};

}  // namespace nestora
