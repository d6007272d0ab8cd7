#pragma once
// The egg's destroy clip.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The egg's destroy clip.: the layout "EGG_DESTROY", every part shown.
class EggDestroy : public JsonAnimatedBlock {
public:
    EggDestroy() : JsonAnimatedBlock("EGG_DESTROY", Lookup::Exact) {}
};

}  // namespace nestora
