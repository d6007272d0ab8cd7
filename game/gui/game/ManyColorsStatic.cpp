/*
 * Narrows a shared layout to two halves: "red" and "blue" admit just the names that contain
 * "TOP_RED" or "BOTTOM_BLUE", wherever in the name that text stands.
 */
#include "game/gui/game/ManyColorsStatic.h"

#include "game/utils/GameUtils.h"

namespace nestora {

ManyColorsStatic::ManyColorsStatic(const std::string& first, const std::string& second)
    : JsonAnimatedBlock("BLOCKS_HALF_STATIC", Lookup::Suffixed),
      top_("TOP_" + GameUtils::upperCase(first)),
      bottom_("BOTTOM_" + GameUtils::upperCase(second)) {}

bool ManyColorsStatic::elementIsEnabledToAdd(const std::string& partName) {
    return partName.find(top_) != std::string::npos || partName.find(bottom_) != std::string::npos;
}

}  // namespace nestora
