/*
 * Finds the moulds connected to a tapped one with a recursive flood of its own, which matches by
 * class instead of colour. Both lists are passed by reference through the whole recursion, so each
 * level sees what the others have taken.
 */
#include "game/gameplay/algorithms/Finding/FindingForChestnutAlgorithm.h"

#include <algorithm>

#include "game/config/BlockType.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Mould.h"
#include "game/mobile/Config.h"

namespace nestora {

namespace {
constexpr int32_t W = 9;
}

FindingAlgorithm::Result FindingForChestnutAlgorithm::execute(int32_t index, int32_t,
                                                              const std::string& who) {
    if (index < 0 || !Field::instance()) return std::nullopt;
    std::vector<int32_t> visited{index};
    std::vector<int32_t> out;
    flood(index % W, index / W, visited, out);
    // The tapped mould is not in `out`, so one is added before comparing with the minimum.
    if (out.size() + 1 < Config::MIN_BLOCKS_IN_COMBINATION) return std::nullopt;
    return entriesOf(out, who, BlockType::MOULD);
}

// Expects an existing field, which `execute` has checked, and a `visited` list already holding the
// start cell.
void FindingForChestnutAlgorithm::flood(int32_t column, int32_t row, std::vector<int32_t>& visited,
                                        std::vector<int32_t>& out) const {
    auto field = Field::instance();
    const int32_t top = field->currentBeginRow();
    const int32_t length = static_cast<int32_t>(field->aGameField().size());
    const auto visit = [&](int32_t c, int32_t r) {
        const int32_t cell = r * W + c;
        if (std::find(visited.begin(), visited.end(), cell) != visited.end()) return;
        // The cast also gives null for an empty cell, so gaps end the flood just as other blocks
        // do.
        if (!dynamic_cast<Mould*>(field->blockAt(cell).get())) return;
        out.push_back(cell);
        visited.push_back(cell);
        flood(c, r, visited, out);
    };
    if (column > 0) visit(column - 1, row);
    if (column < W - 1) visit(column + 1, row);
    if (row > top) visit(column, row - 1);
    // The window is nine rows, `top` to `top + 8`; the length test guards the vector's end.
    if (row < top + 8 && (row + 1) * W + column < length) visit(column, row + 1);
}

}  // namespace nestora
