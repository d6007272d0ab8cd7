/*
 * Recursive flood that gathers connected cells of matching colour into a list shared by all levels
 * of the recursion. The start cell is neither tested nor recorded here, so callers put it into
 * `visited` first, or a matching neighbour could add it.
 */
#include "game/gameplay/algorithms/Finding/ColourFlood.h"

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IUsualBlock.h"

namespace nestora {

void floodColours(Field& field, int32_t x, int32_t y, const std::vector<std::string>& colours,
                  std::set<int32_t>& visited, std::vector<int32_t>& found) {
    const int32_t top = field.currentBeginRow();
    const int32_t length = static_cast<int32_t>(field.aGameField().size());
    auto visit = [&](int32_t nx, int32_t ny) {
        const int32_t cell = ny * 9 + nx;
        if (visited.count(cell)) return;
        auto b = field.blockAt(cell);
        if (!b || b->currentState() || !dynamic_cast<IUsualBlock*>(b.get())) return;
        auto* coloured = dynamic_cast<IActivatingByColor*>(b.get());
        if (!coloured || !coloured->isEqualByColors(colours)) return;
        // Marked before the recursion; otherwise two matching neighbours would keep calling each
        // other.
        visited.insert(cell);
        found.push_back(cell);
        floodColours(field, nx, ny, colours, visited, found);
    };
    if (x > 0) visit(x - 1, y);
    // Column guards stop row wraps: from cell 26 (column 8), cell 27 is already the next row.
    if (x < 8) visit(x + 1, y);
    if (y > top) visit(x, y - 1);
    if (y < top + 8 && (y + 1) * 9 + x < length) visit(x, y + 1);
}

}  // namespace nestora
