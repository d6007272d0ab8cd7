#pragma once
// An invisible rectangle that still takes touches.

#include "vexel/display/ColorQuad.h"

namespace nestora {

/// A quad that draws nothing but is hit like a visible one (a quad at alpha 0 is never hit).
/// Dialogs lay it where a touch must land without anything being seen.
class TouchQuad : public vexel::ColorQuad {
public:
    TouchQuad(double w, double h) : ColorQuad(w, h, 0x000000) {}

protected:
    void paint(vexel::Painter&, const vexel::Matrix&, double) override {}
};

}  // namespace nestora
