/*
 * Drives the root of the display tree. Within a frame touches advance first, then the shared
 * animator, and the enterFrame listeners come last. Drawing starts from an identity matrix and
 * full alpha.
 */
#include "vexel/display/Stage.h"

#include "vexel/animation/Animator.h"
#include "vexel/events/EnterFrameEvent.h"

namespace vexel {

Stage::Stage(double width, double height, uint32_t color)
    : stageWidth_(width),
      stageHeight_(height),
      color_(color),
      viewPort_{0, 0, width, height},
      touches_(*this) {
    setName("stage");
}

void Stage::setStageSize(double width, double height) {
    stageWidth_ = width;
    stageHeight_ = height;
    changed();
}

void Stage::advanceTime(double dtMs) {
    touches_.advanceTime(dtMs);
    Animator::shared().advanceTime(dtMs);
    std::vector<std::shared_ptr<DisplayNode>> listeners;
    collectListeners(EventType::EnterFrame, listeners);
    // One event object serves all the nodes: dispatchEvent clears its stop flags each time, so a
    // listener stopping it on one node does not silence the next.
    EnterFrameEvent event(dtMs);
    for (auto& node : listeners) {
        if (node->stage() != this) continue;  // taken off by an earlier listener this frame
        node->dispatchEvent(event);
    }
}

void Stage::render(Painter& painter) {
    DisplayNode::render(painter, Matrix{}, 1.0);
}

DisplayNode* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayNode* hit = DisplayGroup::hitTest(local)) return hit;
    return this;
}

}  // namespace vexel
