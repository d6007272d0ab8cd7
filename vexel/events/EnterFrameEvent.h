#pragma once
// The per-frame event of the display list.

#include "vexel/events/Event.h"
#include "vexel/events/EventType.h"

namespace vexel {

/// "enterFrame", carrying the time the frame covers (also in data, as a number).
class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTimeMs);
    double passedTime() const { return passedTime_; }

private:
    double passedTime_;
};

}  // namespace vexel
