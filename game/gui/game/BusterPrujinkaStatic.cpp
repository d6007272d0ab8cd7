/*
 * Chooses the spring's layout by orientation and shows one marshmallow in it. The key and filter
 * rules are static so that the active clip can use them too.
 */
#include "game/gui/game/BusterPrujinkaStatic.h"

#include "game/gameplay/blocks/Spring.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
const std::string MARSHMALLOW = "MARSHMELOW_";
}

std::string BusterPrujinkaStatic::layoutKey(const std::string& clip, int orientation) {
    return orientation == Spring::VERTICAL ? "BUSTER_PRUJINKA_VERTICAL_" + clip : "BUSTER_PRUJINKA_" + clip;
}

bool BusterPrujinkaStatic::showsPart(const std::string& partName, const std::string& color) {
    // The match is exact, copy suffix included: for "RED", "MARSHMELOW_RED" shows, but
    // "MARSHMELOW_RED__2" and "MARSHMELOW_BLUE" do not.
    if (partName.find(MARSHMALLOW) == std::string::npos) return true;
    return partName == MARSHMALLOW + color;
}

BusterPrujinkaStatic::BusterPrujinkaStatic(const std::string& color, int orientation)
    : JsonAnimatedBlock(layoutKey("STATIC", orientation), Lookup::Suffixed),
      color_(GameUtils::upperCase(color)) {}

bool BusterPrujinkaStatic::elementIsEnabledToAdd(const std::string& partName) {
    return showsPart(partName, color_);
}

void BusterPrujinkaStatic::onNewElementAdded(const std::string& partName) {
    if (partName == MARSHMALLOW + color_) image = part(partName);
}

void BusterPrujinkaStatic::destructor() {
    // Released before the base teardown so this member does not keep the holder alive.
    image.reset();
    JsonAnimatedBlock::destructor();
}

}  // namespace nestora
