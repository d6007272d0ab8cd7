#pragma once
// The ball block's look.

#include <string>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The ball block's look ("BUBBLE_<C>_STATIC"); also the balloons of the ball booster's
/// effect and its cursor.
class BubbleStatic : public JsonAnimatedBlock {
public:
    explicit BubbleStatic(const std::string& color)
        : JsonAnimatedBlock("BUBBLE_" + color + "_STATIC", Lookup::Exact) {}
};

}  // namespace nestora
