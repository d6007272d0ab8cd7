#pragma once
// What display objects draw through. The renderer implements it; the display tree knows
// nothing of SDL.

#include <cstdint>
#include <vector>

#include "vexel/geom/Geometry.h"
#include "vexel/textures/Texture.h"

namespace vexel {

/// One corner of a textured triangle: position in stage pixels, colour (straight alpha) and
/// texture coordinates in 0..1 of the texture's source.
struct PaintVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

/// How colours combine with what is already drawn.
enum class BlendMode : uint8_t { Normal, Add, Multiply, None };

/// The drawing surface of one frame (a window, an offscreen target, a render texture).
/// Calls arrive in painter's order; an implementation batches consecutive calls that share a
/// texture source and blend mode.
class DisplayNode;
class Filter;

class Painter {
public:
    virtual ~Painter() = default;

    /// Draws `localRect` transformed by `toStage`, filled with `texture` (nullptr: plain colour).
    /// `tint` is 0xRRGGBB multiplied into the texture's colours; `alpha` in 0..1.
    virtual void drawRect(const Matrix& toStage, const Rect& localRect, const Texture* texture, uint32_t tint,
                          double alpha, BlendMode blend = BlendMode::Normal) = 0;

    /// Draws triangles (three indices each) of vertices already in stage pixels.
    virtual void drawTriangles(const std::vector<PaintVertex>& vertices, const std::vector<int>& indices,
                               const TextureSource* source, BlendMode blend = BlendMode::Normal) = 0;

    /// Restricts drawing to a rectangle in stage pixels (intersected with the current one).
    virtual void pushClip(const Rect& stageRect) = 0;
    virtual void popClip() = 0;

    /// Draws an image; `smoothing` false asks for nearest-neighbour sampling. The rectangle
    /// is the texture's logical rectangle (trimmed atlas frames included).
    virtual void drawImage(const Matrix& toStage, const Rect& localRect, const Texture* texture,
                           uint32_t tint, double alpha, BlendMode blend, bool smoothing) {
        drawRect(toStage, localRect, texture, tint, alpha, blend);
    }

    /// What is drawn until popMask shows only where `mask` is opaque. The painter draws the
    /// mask itself with mask.render(maskPainter, maskParentToStage, 1.0). The default draws
    /// unmasked.
    virtual void pushMask(DisplayNode& mask, const Matrix& maskParentToStage) {}
    virtual void popMask() {}

    /// What is drawn until popFilter goes through `filter`; `stageBounds` is the drawing's
    /// extent in stage pixels before the filter's padding. The default draws unfiltered.
    virtual void pushFilter(const Filter& filter, const Rect& stageBounds) {}
    virtual void popFilter() {}
    /// A filtered node is about to draw. Return true when its filtered drawing at this
    /// content version, these stage bounds and this alpha was drawn from a cache: the node's
    /// drawing and pushFilter/popFilter are then skipped. Otherwise pushFilter follows for
    /// this node.
    virtual bool drawCachedFilter(const DisplayNode& node, uint64_t contentVersion, const Rect& stageBounds,
                                  double alpha) {
        return false;
    }

    /// A flattened group is about to draw. Return true when a cached batch of this group at
    /// this content version was drawn: its children are then skipped. Otherwise the children
    /// draw and endFlattened follows, so the painter can record them.
    virtual bool beginFlattened(const DisplayNode& group, uint64_t contentVersion, const Matrix& toStage,
                                double alpha) {
        return false;
    }
    virtual void endFlattened(const DisplayNode& group) {}
};

}  // namespace vexel
