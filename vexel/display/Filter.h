#pragma once
// A pixel operation applied to the drawing of a display node (colour matrix, blur, glow).

#include "vexel/textures/Texture.h"

namespace vexel {

/// The renderer draws the node into pixels, applies the filter, and draws the result in its
/// place. Concrete filters live with the textures; the display list only holds the slot.
class Filter {
public:
    virtual ~Filter() = default;
    /// Rewrites the pixels of the node's drawing in place.
    virtual void apply(PixelBuffer& pixels) const = 0;
    /// How far, in pixels, the result reaches beyond the drawing (blur and glow spread).
    virtual int padding() const { return 0; }
};

}  // namespace vexel
