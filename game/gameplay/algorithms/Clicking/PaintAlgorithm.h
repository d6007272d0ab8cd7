#pragma once
// The paint's drag: arming, the brush trail that follows the finger, and the colours applied.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"

namespace vexel {
class Event;
}

namespace nestora {

class Block;
class Paint;

/// The click strategy of a paint block. The first click arms the drag (it follows touches on
/// the field's block container), the second applies the trail: each stone takes the paint's
/// colour, one that has it already gets the value multiplier, and the paint breaks into a
/// stone of its colour. The trail (the field's `blocksToPaint`) grows only to an orthogonal
/// neighbour of its last cell inside the window, over uncovered stones, to five entries at
/// most with the paint; going back onto a trail cell cuts it there.
class PaintAlgorithm {
public:
    explicit PaintAlgorithm(Paint& paint) : paint_(&paint) {}
    ~PaintAlgorithm();

    /// Arms or applies; always true.
    bool execute(int32_t index);
    void changeColor();
    /// Ready (empty) when active, none when not, so later drags change nothing.
    void updateDirection(bool active);
    /// The cells the trail may extend to next (none while the paint is not active).
    const std::optional<std::vector<int32_t>>& direction() const { return direction_; }
    /// One movement of the finger, at a point of the block container.
    void onMove(double x, double y);

    /// The head shape of a cell reached from its predecessor.
    static std::string headShape(int32_t cell, int32_t from);
    /// The shape of the middle cell between the one before it and the new cell.
    static std::string middleShape(int32_t before, int32_t middle, int32_t next);

private:
    void fillDirection(int32_t index);
    void onTouch(vexel::Event& event);
    bool paintable(const std::shared_ptr<Block>& block) const;

    Paint* paint_;
    std::optional<std::vector<int32_t>> direction_;
    vexel::Subscription dragListener_;
};

}  // namespace nestora
