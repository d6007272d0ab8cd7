#pragma once
// Simple vector drawing on the native stage: rectangles, rounded rectangles and lines.

#include <cstdint>
#include <vector>

#include "vexel/native/NativeElement.h"

namespace vexel {

/// A list of filled or outlined shapes, drawn in the order they were added. The shape is hit
/// inside the bounds of what it draws.
class NativeShape : public NativeElement {
public:
    void fillRect(const Rect& rect, uint32_t rgb, double alpha = 1);
    /// An outline `thickness` pixels wide, inside the rectangle.
    void strokeRect(const Rect& rect, double thickness, uint32_t rgb, double alpha = 1);
    void fillRoundRect(const Rect& rect, double radius, uint32_t rgb, double alpha = 1);
    /// An outline of a rounded rectangle, `thickness` pixels wide, inside it.
    void strokeRoundRect(const Rect& rect, double radius, double thickness, uint32_t rgb, double alpha = 1);
    void line(Point from, Point to, double thickness, uint32_t rgb, double alpha = 1);
    void clear();
    bool empty() const { return parts_.empty(); }

    Rect localBounds() const override;
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;

private:
    enum class Kind : uint8_t { Rect, StrokeRect, RoundRect, StrokeRoundRect, Line };
    struct Part {
        Kind kind;
        Rect rect;
        double radius = 0;
        double thickness = 0;
        Point from, to;
        uint32_t rgb = 0;
        double alpha = 1;
    };
    std::vector<Part> parts_;
};

/// Drawing helpers shared by the controls.
namespace nativedraw {
void fillRect(Painter& painter, const Matrix& toStage, const Rect& rect, uint32_t rgb, double alpha);
void strokeRect(Painter& painter, const Matrix& toStage, const Rect& rect, double thickness, uint32_t rgb,
                double alpha);
void fillRoundRect(Painter& painter, const Matrix& toStage, const Rect& rect, double radius, uint32_t rgb,
                   double alpha);
void strokeRoundRect(Painter& painter, const Matrix& toStage, const Rect& rect, double radius,
                     double thickness, uint32_t rgb, double alpha);
void line(Painter& painter, const Matrix& toStage, Point from, Point to, double thickness, uint32_t rgb,
          double alpha);
}  // namespace nativedraw

}  // namespace vexel
