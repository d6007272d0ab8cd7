#pragma once
// The look of the ruby block.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The look of the ruby block.: the layout "FLOWER_STATIC", every part shown.
class FlowerStatic : public JsonAnimatedBlock {
public:
    FlowerStatic() : JsonAnimatedBlock("FLOWER_STATIC", Lookup::Exact) {}
};

}  // namespace nestora
