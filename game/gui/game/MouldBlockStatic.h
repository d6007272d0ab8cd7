#pragma once
// The mould block's look, with its green smoke moving.

#include <string>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The mould block's look ("MOULD_BLOCK_STATIC"): the "GREEN_SMOKE" part's atlas movie is
/// started when the part is made, so the smoke animates.
class MouldBlockStatic : public JsonAnimatedBlock {
public:
    MouldBlockStatic() : JsonAnimatedBlock("MOULD_BLOCK_STATIC", Lookup::Exact) {}
    void onNewElementAdded(const std::string& partName) override;
};

}  // namespace nestora
