/*
 * Turns a touch into a group by running the shared colour flood from the touched cell. Null tells
 * the caller that no group is there.
 */
#include "game/gameplay/algorithms/Finding/FindingForBlockAlgorithm.h"

#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Finding/ColourFlood.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/mobile/Config.h"

namespace nestora {

FindingAlgorithm::Result FindingForBlockAlgorithm::execute(int32_t index, int32_t, const std::string& who) {
    auto field = Field::instance();
    if (!field || index < 0) return std::nullopt;
    auto touched = std::dynamic_pointer_cast<IActivatingByColor>(field->blockAt(index));
    if (!touched) return std::nullopt;
    // Seeding with the touched cell keeps it out of the result.
    std::set<int32_t> visited{index};
    std::vector<int32_t> found;
    floodColours(*field, index % 9, index / 9, touched->colors(), visited, found);
    // The touched block counts towards the minimum but is not in `found`, hence the minus one.
    if (found.size() < Config::MIN_BLOCKS_IN_COMBINATION - 1) return std::nullopt;
    return entriesOf(found, who, "stone");
}

}  // namespace nestora
