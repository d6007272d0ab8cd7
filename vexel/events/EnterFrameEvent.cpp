/*
 * Hands the frame time to the base as payload, with bubbling off.
 */
#include "vexel/events/EnterFrameEvent.h"

#include <nlohmann/json.hpp>

namespace vexel {

EnterFrameEvent::EnterFrameEvent(double passedTimeMs)
    : Event(EventType::EnterFrame, false, Payload(passedTimeMs)), passedTime_(passedTimeMs) {}

}  // namespace vexel
