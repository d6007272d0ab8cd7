/*
 * Announces the finish event first and drops the registered text afterwards, with no timer in
 * between.
 */
#include "game/figures/TimeOpenLocation.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/TimerLife.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

void TimeOpenLocation::startTimerOpenLocation() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::TIMER_OPEN_LOCATION_FINISH);
    removetextField();
}

// Puts the counter back to its starting value and forgets the text, so one test cannot affect the
// next.
void TimeOpenLocation::resetForTests() {
    countIteraton = -100;
    text_ = LifeTextRef();
}

namespace {
const vexel::TestReset resetsTimeOpenLocation{vexel::ResetStage::Services, &TimeOpenLocation::resetForTests};
}  // namespace

}  // namespace nestora
