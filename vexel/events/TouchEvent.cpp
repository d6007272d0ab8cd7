/*
 * Filters the touches carried by an event down to those that began on a given node or inside it.
 */
#include "vexel/events/TouchEvent.h"

#include "vexel/display/DisplayNode.h"

namespace vexel {

// The pointers refer to elements of touches_, so they must not outlive the event. A touch without
// a target never matches, nor does a null `target`.
std::vector<const Touch*> TouchEvent::getTouches(const DisplayNode* target,
                                                 std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    if (!target) return found;
    for (const auto& touch : touches_) {
        if (phase && touch.phase != *phase) continue;
        if (touch.target && target->isSelfOrAncestorOf(touch.target.get())) found.push_back(&touch);
    }
    return found;
}

const Touch* TouchEvent::getTouch(const DisplayNode* target, std::optional<TouchPhase> phase) const {
    auto found = getTouches(target, phase);
    return found.empty() ? nullptr : found.front();
}

}  // namespace vexel
