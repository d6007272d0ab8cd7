/*
 * Keeps one main colour beside a list used for matching; both are read from the record and
 * replaced together on a recolour.
 */
#include "game/gameplay/blocks/ColouredBlock.h"

#include "game/gameplay/blocks/ColourRecord.h"

namespace nestora {

ColouredBlock::ColouredBlock(const nlohmann::json& record) {
    auto colours = ColourRecord::of(record);
    color_ = colours.color;
    colors_ = colours.colors;
}

void ColouredBlock::setColor(const std::string& color) {
    color_ = color;
    // Earlier entries are dropped, so matching follows the new colour alone.
    colors_ = {color};
    if (redrawsOnRecolour()) redraw();
}

bool ColouredBlock::isEqualByColors(const std::vector<std::string>& list) const {
    return ColourRecord::shareAColour(colors_, list);
}

void ColouredBlock::destructor() {
    Block::destructor();
    colors_.clear();
}

}  // namespace nestora
