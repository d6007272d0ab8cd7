#include "game/gameplay/algorithms/Finding/FindingForChestnutInfectionAlgorithm.h"

#include "game/config/BlockType.h"
#include "game/gameplay/Field.h"
#include "game/utils/GameUtils.h"

namespace nestora {

FindingAlgorithm::Result FindingForChestnutInfectionAlgorithm::execute(int32_t index, int32_t,
                                                                       const std::string& who) {
    std::vector<int32_t> cells;
    auto field = Field::instance();
    if (!field || index < 0) return entriesOf(cells, who, BlockType::MOULD);
    const int32_t begin = field->begin(), end = field->end();
    // Wraps are told by the mould's own column: the field's row-wrap tests miss the step from
    // cell 8 up-right to cell 0, which would let a top-right mould infect the top-left stone.
    const bool left = index % 9 > 0, right = index % 9 < 8;
    const auto take = [&](int32_t cell, bool inside, bool sideFree) {
        if (inside && sideFree && GameUtils::couldInfection(cell)) cells.push_back(cell);
    };
    take(index - 10, index - 10 >= begin, left);
    take(index - 8, index - 8 >= begin, right);
    take(index + 8, index + 8 < end, left);
    take(index + 10, index + 10 < end, right);
    return entriesOf(cells, who, BlockType::MOULD);
}

}  // namespace nestora
