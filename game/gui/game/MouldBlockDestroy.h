#pragma once
// The mould block's destroy clip.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The mould block's destroy clip ("MOULD_BLOCK_DESTROY"): parts the coming frames do not
/// hold are dropped after every frame.
class MouldBlockDestroy : public JsonAnimatedBlock {
public:
    MouldBlockDestroy() : JsonAnimatedBlock("MOULD_BLOCK_DESTROY", Lookup::Exact) {}
    void tick() override;
};

}  // namespace nestora
