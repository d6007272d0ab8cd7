#pragma once
// The looping star splash of the wheel, still once the day's free spin is used.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "STARS_SPLASH1": loops its layout while the day's free spin is due. Made while it is due
/// it stops looping on "changeMoveType"; made after, it stops looping at once; whenever the
/// free spin is used and its frame is 2 or later its frame steps stop.
class SplahStar1 : public BaseVexelDialog {
public:
    SplahStar1();
    void tick() override;
    void destructor() override;

private:
    vexel::Subscription moveType_;
};

}  // namespace nestora
