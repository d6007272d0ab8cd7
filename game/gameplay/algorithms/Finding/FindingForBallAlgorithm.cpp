/*
 * Collects the window's usual blocks that match the colours of the block at the index. It is a
 * plain scan, so matches need not touch each other, and the index's own cell is listed too if it
 * passes the same tests.
 */
#include "game/gameplay/algorithms/Finding/FindingForBallAlgorithm.h"

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IUsualBlock.h"

namespace nestora {

FindingAlgorithm::Result FindingForBallAlgorithm::execute(int32_t index, int32_t, const std::string& who) {
    std::vector<int32_t> cells;
    auto field = Field::instance();
    if (!field) return std::vector<DeleteObject>{};
    const auto source = std::dynamic_pointer_cast<IActivatingByColor>(field->blockAt(index));
    if (!source) return std::vector<DeleteObject>{};
    const std::vector<std::string> reference = source->colors();
    for (int32_t c = field->begin(); c < field->end(); ++c) {
        auto b = field->blockAt(c);
        // An empty cell gives a null pointer, which the cast turns into null, so it drops out
        // here.
        const auto* coloured = dynamic_cast<IActivatingByColor*>(b.get());
        if (coloured && dynamic_cast<IUsualBlock*>(b.get()) && coloured->isEqualByColors(reference))
            cells.push_back(c);
    }
    return entriesOf(cells, who, "ball");
}

}  // namespace nestora
