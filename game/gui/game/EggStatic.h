#pragma once
// The egg's look: an egg of the block's colour in its nest.

#include <string>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The egg's look ("EGG_STATIC"): of the egg parts only the block's colour, the orange egg for
/// a yellow block.
class EggStatic : public JsonAnimatedBlock {
public:
    explicit EggStatic(const std::string& color);
    bool elementIsEnabledToAdd(const std::string& partName) override;

private:
    std::string egg_;
};

}  // namespace nestora
