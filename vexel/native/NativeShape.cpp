/*
 * Draws filled and outlined rectangles, rounded rectangles and lines. The nativedraw helpers paint
 * at once, while a NativeShape records parts and replays them through the same helpers in draw.
 * Upright rectangles go to the painter with the matrix; rounded figures and lines become triangle
 * meshes whose points are already in stage coordinates. Each part stores the rectangle it covers,
 * and the shape's bounds are built from these.
 */
#include "vexel/native/NativeShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexel {

namespace {

// Both ends of an arc are included, so a corner has 9 points and an outline 36.
constexpr int kArcSteps = 8;

// Applies the matrix here because drawTriangles is not given one. The casts keep the low byte, so
// 0x8A4020 splits into 8A, 40 and 20. Alpha is clamped before scaling so that it cannot wrap in a
// byte; 0.5 becomes 128.
PaintVertex vertex(const Matrix& m, Point p, uint32_t rgb, double alpha) {
    const Point s = m.apply(p);
    PaintVertex v;
    v.x = static_cast<float>(s.x);
    v.y = static_cast<float>(s.y);
    v.r = static_cast<uint8_t>(rgb >> 16);
    v.g = static_cast<uint8_t>(rgb >> 8);
    v.b = static_cast<uint8_t>(rgb);
    v.a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return v;
}

// The outline of a rounded rectangle, clockwise from the top left arc.
std::vector<Point> roundOutline(const Rect& r, double radius) {
    // A radius beyond half the shorter side would make arcs overlap: a 20 by 10 rectangle takes at
    // most 5. The sides must not be negative, or the clamp's limits would cross.
    radius = std::clamp(radius, 0.0, std::min(r.width, r.height) / 2);
    const Point centres[4] = {{r.x + radius, r.y + radius},
                              {r.right() - radius, r.y + radius},
                              {r.right() - radius, r.bottom() - radius},
                              {r.x + radius, r.bottom() - radius}};
    std::vector<Point> out;
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, the angle pi looks left and 1.5 pi looks up, so corner 0 runs from
        // the left edge to the top edge, and each next corner starts a quarter turn later. The
        // point count stays the same at radius 0, which strokeRoundRect needs to pair two
        // outlines.
        const double start = std::numbers::pi * (1.0 + 0.5 * corner);
        for (int i = 0; i <= kArcSteps; ++i) {
            const double a = start + std::numbers::pi / 2 * i / kArcSteps;
            out.push_back(
                {centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return out;
}

// A rectangle too small for the inset ends with zero size, never a negative one.
Rect inset(const Rect& r, double by) {
    return {r.x + by, r.y + by, std::max(0.0, r.width - 2 * by), std::max(0.0, r.height - 2 * by)};
}

}  // namespace

namespace nativedraw {

void fillRect(Painter& painter, const Matrix& toStage, const Rect& rect, uint32_t rgb, double alpha) {
    if (rect.isEmpty() || alpha <= 0) return;
    painter.drawRect(toStage, rect, nullptr, rgb, alpha);
}

void strokeRect(Painter& painter, const Matrix& toStage, const Rect& r, double t, uint32_t rgb,
                double alpha) {
    // At half the shorter side the bands meet and the outline fills the rectangle: a 10 by 4 one
    // limits a thickness of 3 to 2.
    t = std::min({t, r.width / 2, r.height / 2});
    if (t <= 0) return;
    fillRect(painter, toStage, {r.x, r.y, r.width, t}, rgb, alpha);
    fillRect(painter, toStage, {r.x, r.bottom() - t, r.width, t}, rgb, alpha);
    // The side bands run between the top and bottom ones, so no corner is painted twice, which
    // would show with a translucent colour.
    fillRect(painter, toStage, {r.x, r.y + t, t, r.height - 2 * t}, rgb, alpha);
    fillRect(painter, toStage, {r.right() - t, r.y + t, t, r.height - 2 * t}, rgb, alpha);
}

void fillRoundRect(Painter& painter, const Matrix& toStage, const Rect& rect, double radius, uint32_t rgb,
                   double alpha) {
    if (rect.isEmpty() || alpha <= 0) return;
    if (radius <= 0) return fillRect(painter, toStage, rect, rgb, alpha);
    const auto outline = roundOutline(rect, radius);
    std::vector<PaintVertex> vertices;
    // Vertex 0 is the centre of a triangle fan. This fills the figure correctly because a rounded
    // rectangle is convex.
    vertices.push_back(vertex(toStage, {rect.x + rect.width / 2, rect.y + rect.height / 2}, rgb, alpha));
    for (const Point& p : outline) vertices.push_back(vertex(toStage, p, rgb, alpha));
    std::vector<int> indices;
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        // Outline point i is vertex 1 + i, and the modulo closes the ring: with 36 points the last
        // triangle is 0, 36, 1.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    painter.drawTriangles(vertices, indices, nullptr);
}

void strokeRoundRect(Painter& painter, const Matrix& toStage, const Rect& rect, double radius,
                     double thickness, uint32_t rgb, double alpha) {
    thickness = std::min({thickness, rect.width / 2, rect.height / 2});
    if (thickness <= 0 || alpha <= 0) return;
    if (radius <= 0) return strokeRect(painter, toStage, rect, thickness, rgb, alpha);
    const auto outer = roundOutline(rect, radius);
    // Reducing the radius by the thickness keeps the arcs concentric and the band evenly wide:
    // radius 6 and thickness 2 give an inner radius of 4 around the same centre. When the
    // thickness exceeds the radius, the inner corners are square.
    const auto inner = roundOutline(inset(rect, thickness), std::max(0.0, radius - thickness));
    std::vector<PaintVertex> vertices;
    for (const Point& p : outer) vertices.push_back(vertex(toStage, p, rgb, alpha));
    for (const Point& p : inner) vertices.push_back(vertex(toStage, p, rgb, alpha));
    std::vector<int> indices;
    const int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Outer points are vertices 0 to n - 1 and inner ones n to 2n - 1. Two triangles fill the
        // band between neighbouring pairs; for n = 36 the last are 35, 0, 71 and 0, 36, 71.
        indices.insert(indices.end(), {i, j, n + i, j, n + j, n + i});
    }
    painter.drawTriangles(vertices, indices, nullptr);
}

void line(Painter& painter, const Matrix& toStage, Point from, Point to, double thickness, uint32_t rgb,
          double alpha) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // A line without length has no direction, and the division below would fail on it.
    if (length <= 0 || thickness <= 0 || alpha <= 0) return;
    // The normal, scaled to half the thickness: from (0, 0) to (10, 0) with thickness 4 it is (0,
    // 2), so the band reaches from y -2 to y 2.
    const double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
    std::vector<PaintVertex> vertices = {vertex(toStage, {from.x + nx, from.y + ny}, rgb, alpha),
                                         vertex(toStage, {to.x + nx, to.y + ny}, rgb, alpha),
                                         vertex(toStage, {to.x - nx, to.y - ny}, rgb, alpha),
                                         vertex(toStage, {from.x - nx, from.y - ny}, rgb, alpha)};
    painter.drawTriangles(vertices, {0, 1, 2, 0, 2, 3}, nullptr);
}

}  // namespace nativedraw

void NativeShape::fillRect(const Rect& rect, uint32_t rgb, double alpha) {
    parts_.push_back({Kind::Rect, rect, 0, 0, {}, {}, rgb, alpha});
}

void NativeShape::strokeRect(const Rect& rect, double thickness, uint32_t rgb, double alpha) {
    parts_.push_back({Kind::StrokeRect, rect, 0, thickness, {}, {}, rgb, alpha});
}

void NativeShape::fillRoundRect(const Rect& rect, double radius, uint32_t rgb, double alpha) {
    parts_.push_back({Kind::RoundRect, rect, radius, 0, {}, {}, rgb, alpha});
}

void NativeShape::strokeRoundRect(const Rect& rect, double radius, double thickness, uint32_t rgb,
                                  double alpha) {
    parts_.push_back({Kind::StrokeRoundRect, rect, radius, thickness, {}, {}, rgb, alpha});
}

void NativeShape::line(Point from, Point to, double thickness, uint32_t rgb, double alpha) {
    // The bounds of the band the line covers (square ends at its points).
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Zero length gets a zero offset, which keeps NaN out of the bounds. Such a part is still
    // recorded, though drawing it paints nothing.
    const double nx = length > 0 ? -(to.y - from.y) / length * thickness / 2 : 0;
    const double ny = length > 0 ? (to.x - from.x) / length * thickness / 2 : 0;
    const double left = std::min({from.x + nx, from.x - nx, to.x + nx, to.x - nx});
    const double right = std::max({from.x + nx, from.x - nx, to.x + nx, to.x - nx});
    const double top = std::min({from.y + ny, from.y - ny, to.y + ny, to.y - ny});
    const double bottom = std::max({from.y + ny, from.y - ny, to.y + ny, to.y - ny});
    // A line from (0, 0) to (10, 0) with thickness 4 gets the box 0, -2, 10, 4.
    const Rect box{left, top, right - left, bottom - top};
    parts_.push_back({Kind::Line, box, 0, thickness, from, to, rgb, alpha});
}

void NativeShape::clear() {
    parts_.clear();
}

Rect NativeShape::localBounds() const {
    Rect all;
    // Outlines lie inside their rectangle and lines store their band's box, so thickness needs no
    // extra margin here.
    for (const Part& p : parts_) all = all.united(p.rect);
    return all;
}

void NativeShape::draw(Painter& painter, const Matrix& toStage, double alpha) {
    for (const Part& p : parts_) {
        // Parts are faded one by one, not as a group, so overlapping parts show through each other
        // when the element is translucent.
        const double a = alpha * p.alpha;
        switch (p.kind) {
            case Kind::Rect:
                nativedraw::fillRect(painter, toStage, p.rect, p.rgb, a);
                break;
            case Kind::StrokeRect:
                nativedraw::strokeRect(painter, toStage, p.rect, p.thickness, p.rgb, a);
                break;
            case Kind::RoundRect:
                nativedraw::fillRoundRect(painter, toStage, p.rect, p.radius, p.rgb, a);
                break;
            case Kind::StrokeRoundRect:
                nativedraw::strokeRoundRect(painter, toStage, p.rect, p.radius, p.thickness, p.rgb, a);
                break;
            case Kind::Line:
                nativedraw::line(painter, toStage, p.from, p.to, p.thickness, p.rgb, a);
                break;
        }
    }
}

}  // namespace vexel
