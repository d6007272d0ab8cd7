#pragma once
// A small fan of ten crescents turning about its centre.

#include <array>
#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class HalfMoon;

/// The rainbow's fan ("BUBBLE_FX13"): ten crescents of growing size, 175 degrees apart; each
/// step turns the whole fan 5 degrees counter-clockwise. It stands still until driven (by its
/// owner's `animate` or `selfAnimated`) and ends when it leaves the stage.
class BubbleFx13 : public vexel::DisplayGroup {
public:
    static constexpr int MOONS = 10;

    BubbleFx13();
    ~BubbleFx13() override;
    virtual void draw();
    virtual std::shared_ptr<HalfMoon> createItem(int slot, int picture, double degrees, double scale,
                                                 double scaleFactor);
    virtual void animate();
    bool selfAnimated() const { return selfAnimated_.active(); }
    virtual void setSelfAnimated(bool on);
    double degrees() const { return degrees_; }
    virtual void setDegrees(double value);
    virtual void destroy();
    const std::array<std::shared_ptr<HalfMoon>, MOONS>& items() const { return items_; }

private:
    std::array<std::shared_ptr<HalfMoon>, MOONS> items_;
    double degrees_ = 0;
    vexel::Subscription selfAnimated_;
    vexel::Subscription leaves_;
    bool destroyed_ = false;
};

}  // namespace nestora
