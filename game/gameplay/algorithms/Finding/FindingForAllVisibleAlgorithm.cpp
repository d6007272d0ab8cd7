/*
 * Scans the window for blocks that would accept the named booster. The name serves as filter and
 * as deleter of each entry, so no default is needed.
 */
#include "game/gameplay/algorithms/Finding/FindingForAllVisibleAlgorithm.h"

#include "game/config/BlockType.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"

namespace nestora {

FindingAlgorithm::Result FindingForAllVisibleAlgorithm::execute(int32_t, int32_t, const std::string& who) {
    std::vector<int32_t> cells;
    auto field = Field::instance();
    if (!field || who.empty()) return std::vector<DeleteObject>{};
    for (int32_t c = field->begin(); c < field->end(); ++c) {
        auto b = field->blockAt(c);
        if (!b || b->realType() == BlockType::STATIC || b->realType() == BlockType::BALL) continue;
        // A block already reading the booster's own type is no target, even when it accepts it.
        if (b->isDeletingAvailable(who) && b->type() != who) cells.push_back(c);
    }
    return entriesOf(cells, who, who);
}

}  // namespace nestora
