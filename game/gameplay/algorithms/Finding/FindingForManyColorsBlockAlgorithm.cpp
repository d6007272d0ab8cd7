/*
 * Gathers the groups around a many-colour stone by running the shared flood once for each of its
 * colours, with a common visited set and result list. The entries therefore come grouped by
 * colour, in the order the stone lists them.
 */
#include "game/gameplay/algorithms/Finding/FindingForManyColorsBlockAlgorithm.h"

#include <set>

#include "game/config/BlockType.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Finding/ColourFlood.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/mobile/Config.h"

namespace nestora {

FindingAlgorithm::Result FindingForManyColorsBlockAlgorithm::execute(int32_t index, int32_t,
                                                                     const std::string& who) {
    auto field = Field::instance();
    if (!field || index < 0) return std::nullopt;
    const auto stone = std::dynamic_pointer_cast<IActivatingByColor>(field->blockAt(index));
    if (!stone) return std::nullopt;
    // One flood per colour, all sharing the visited cells: no cell is taken or crossed twice.
    std::set<int32_t> visited{index};
    std::vector<int32_t> found;
    // Passing a single colour keeps a flood from changing colour on its way. A neighbour having
    // two of the colours is listed once, under the earlier one.
    for (const auto& colour : std::vector<std::string>(stone->colors()))
        floodColours(*field, index % 9, index / 9, {colour}, visited, found);
    // The minimum applies to all colours together: two single neighbours of different colours
    // count as two.
    if (found.size() < Config::MIN_BLOCKS_IN_COMBINATION - 1) return std::nullopt;
    return entriesOf(found, who, BlockType::STONE_MANY_COLORS);
}

}  // namespace nestora
