#pragma once
// The chain block's destroy clip: the lock opens.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The chain block's destroy clip: the lock opens.: the layout "BLOCK_ZAMOK_OPEN", every part shown.
class BlockZamokOpen : public JsonAnimatedBlock {
public:
    BlockZamokOpen() : JsonAnimatedBlock("BLOCK_ZAMOK_OPEN", Lookup::Exact) {}
};

}  // namespace nestora
