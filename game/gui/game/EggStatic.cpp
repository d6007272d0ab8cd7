/*
 * Shows one egg by filtering "BLOCK_EGG_" parts against a list with ORANGE in place of YELLOW;
 * names outside that family pass.
 */
#include "game/gui/game/EggStatic.h"

#include "game/gui/game/ColourParts.h"

namespace nestora {

EggStatic::EggStatic(const std::string& color)
    : JsonAnimatedBlock("EGG_STATIC", Lookup::Exact), egg_(color == "YELLOW" ? "ORANGE" : color) {}

bool EggStatic::elementIsEnabledToAdd(const std::string& partName) {
    static const std::vector<std::string> eggs = {"BLUE", "GREEN", "PINK", "RED", "ORANGE"};
    return ColourParts::onlyOwn(partName, eggs, "BLOCK_EGG_", "", egg_);
}

}  // namespace nestora
