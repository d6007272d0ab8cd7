#pragma once
// The look of the frog (iron) block.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The look of the frog (iron) block.: the layout "FROG_STATIC", every part shown.
class FrogStatic : public JsonAnimatedBlock {
public:
    FrogStatic() : JsonAnimatedBlock("FROG_STATIC", Lookup::Exact) {}
};

}  // namespace nestora
