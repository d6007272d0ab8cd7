/*
 * Filters one layout's coloured parts down to a single block colour. The base class hides foreign
 * glass, and the active and destroy clips chain a second filter for their own part family onto
 * that result. Both filters pass names outside their family, so uncoloured parts stay visible.
 */
#include "game/gui/game/BlockGlassStatic.h"

#include <utility>

#include "game/gui/game/ColourParts.h"

namespace nestora {

BlockGlassStatic::BlockGlassStatic(std::string color)
    : BlockGlassStatic("BLOCK_GLASS_STATIC", std::move(color)) {}

BlockGlassStatic::BlockGlassStatic(const std::string& key, std::string color)
    : JsonAnimatedBlock(key, Lookup::Exact), color_(std::move(color)) {}

bool BlockGlassStatic::elementIsEnabledToAdd(const std::string& partName) {
    return ColourParts::onlyOwn(partName, ColourParts::STONE_COLOURS, "", "_JELLY_GLASS", color_);
}

BlockGlassActive::BlockGlassActive(std::string color)
    : BlockGlassStatic("BLOCK_GLASS_DRAW", std::move(color)) {}

bool BlockGlassActive::elementIsEnabledToAdd(const std::string& partName) {
    // With "RED", "BLUE_JELLY_GLASS" fails the first test and "JELLY1_BLUE" the second, while
    // "JELLY1_RED" passes both.
    return BlockGlassStatic::elementIsEnabledToAdd(partName) &&
           ColourParts::onlyOwn(partName, ColourParts::STONE_COLOURS, "JELLY1_", "", color_);
}

BlockGlassDestroy::BlockGlassDestroy(std::string color)
    : BlockGlassStatic("BLOCK_GLASS_DESTROY", std::move(color)) {}

bool BlockGlassDestroy::elementIsEnabledToAdd(const std::string& partName) {
    return BlockGlassStatic::elementIsEnabledToAdd(partName) &&
           ColourParts::onlyOwn(partName, ColourParts::STONE_COLOURS, "BLOCK_CUBE_", "", color_);
}

}  // namespace nestora
