#pragma once
// A fan of fifty crescents of growing size that turns about its centre.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/HalfMoon.h"
#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// "BUBBLE_FX11_STATIC" of the time clip: moon i has scale 0.20 + 0.08 i, start rotation
/// 12 i degrees and alpha 1 − 0.02 i; each `animate` (the owner calls it once per frame) turns
/// the whole fan 5 degrees counter-clockwise. Leaving the stage destroys it.
class BubbleFx11Static : public ParticleEffect {
public:
    BubbleFx11Static();

    virtual void draw();
    virtual void animate();
    double degrees() const { return degrees_; }
    /// The rotation of the whole effect in degrees.
    void setDegrees(double value);
    void destroy() override;

    const std::vector<std::shared_ptr<HalfMoon>>& items() const { return items_; }

protected:
    /// For subclasses, which draw their own moons in their constructor.
    struct Undrawn {};
    explicit BubbleFx11Static(Undrawn) {}

    std::vector<std::shared_ptr<HalfMoon>> items_;
    bool listGone_ = false;

private:
    double degrees_ = 0;
};

}  // namespace nestora
