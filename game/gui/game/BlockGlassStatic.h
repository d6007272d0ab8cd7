#pragma once
// The paint block's look: its pot under glass in one colour.

#include <string>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The paint block's look ("BLOCK_GLASS_STATIC"): of the five "<C>_JELLY_GLASS" parts only the
/// block's own colour is shown.
class BlockGlassStatic : public JsonAnimatedBlock {
public:
    explicit BlockGlassStatic(std::string color);
    bool elementIsEnabledToAdd(const std::string& partName) override;

protected:
    BlockGlassStatic(const std::string& key, std::string color);

    std::string color_;
};

/// The active paint block's look ("BLOCK_GLASS_DRAW"): its own glass, and of the five
/// "JELLY1_<C>" parts only its colour.
class BlockGlassActive : public BlockGlassStatic {
public:
    explicit BlockGlassActive(std::string color);
    bool elementIsEnabledToAdd(const std::string& partName) override;
};

/// The paint block's destroy clip ("BLOCK_GLASS_DESTROY"): its own glass, and of the five
/// "BLOCK_CUBE_<C>" parts only its colour.
class BlockGlassDestroy : public BlockGlassStatic {
public:
    explicit BlockGlassDestroy(std::string color);
    bool elementIsEnabledToAdd(const std::string& partName) override;
};

}  // namespace nestora
