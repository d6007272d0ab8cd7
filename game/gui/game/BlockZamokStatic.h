#pragma once
// The chain (lock) block's look.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The chain block's look ("BLOCK_ZAMOK_STATIC"); its drawing sits 7 px left of and above the
/// other block clips'.
class BlockZamokStatic : public JsonAnimatedBlock {
public:
    static constexpr double SHIFT = 7;

    BlockZamokStatic() : JsonAnimatedBlock("BLOCK_ZAMOK_STATIC", Lookup::Exact) { setDialogPosition(); }

    void setDialogPosition(bool flag = false) override {
        JsonAnimatedBlock::setDialogPosition(flag);
        if (gameElement_) gameElement_->setPosition(gameElement_->x() - SHIFT, gameElement_->y() - SHIFT);
    }
};

}  // namespace nestora
