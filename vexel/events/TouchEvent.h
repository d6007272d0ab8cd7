#pragma once
// The event of touch and pointer input.

#include <optional>
#include <vector>

#include "vexel/events/Event.h"
#include "vexel/events/EventType.h"
#include "vexel/events/Touch.h"

namespace vexel {

/// Sent to the target of the touch that changed, bubbling. It carries every touch on the
/// stage at that moment: the changed one with its phase, the other fingers as Stationary.
class TouchEvent : public Event {
public:
    explicit TouchEvent(std::vector<Touch> touches)
        : Event(EventType::Touch, true), touches_(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return touches_; }

    /// Touches whose target is `target` or lies inside it, optionally of one phase.
    std::vector<const Touch*> getTouches(const DisplayNode* target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    /// The first such touch, or null.
    const Touch* getTouch(const DisplayNode* target, std::optional<TouchPhase> phase = std::nullopt) const;
    /// True when some touch of the event concerns `target` or something inside it.
    bool interactsWith(const DisplayNode* target) const { return getTouch(target) != nullptr; }

private:
    std::vector<Touch> touches_;
};

}  // namespace vexel
