#pragma once
// The pointer of the wheel, flicked back by the disc's pegs.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "RING_ADD1": its body "RING_ADD1_BODY" turns about a point a quarter of its width to the
/// left. Every frame its stage bounds, less 8.2 pixels of height, are tested against each peg
/// of `Ring::items`: an overlapping peg turns the body to minus half the overlap's height in
/// degrees (the last such peg counts); with none, a body turned back returns by 0.5 degrees a
/// frame.
class RingAdd : public BaseVexelDialog {
public:
    static inline const std::string BODY = "RING_ADD1_BODY";
    static constexpr double CUT = 8.2;
    static constexpr double RETURN_STEP = 0.5;

    RingAdd();
    void destructor() override;
    /// The body's rotation, degrees.
    double bodyDegrees() const;

private:
    void showed();
    void step();
    vexel::Subscription frames_;
};

}  // namespace nestora
