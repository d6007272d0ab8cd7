/*
 * Lists the cells around a bomb by fixed offsets, without reading what they hold. Each offset must
 * pass a window bound and, if it changes column, an edge test.
 */
#include "game/gameplay/algorithms/Finding/FindingForBombAlgorithm.h"

#include "game/gameplay/Field.h"

namespace nestora {

FindingAlgorithm::Result FindingForBombAlgorithm::execute(int32_t i, int32_t, const std::string& who) {
    auto field = Field::instance();
    if (!field) return std::vector<DeleteObject>{};
    const int32_t begin = field->begin(), end = field->end();
    const int32_t column = i % 9;
    // By column: the field's wrap tests miss the top-right corner's up-right neighbour (cell 0).
    const bool hasLeft = column > 0, hasRight = column < 8;
    std::vector<int32_t> cells;
    auto test = [&](int32_t c, bool ok) {
        if (ok) cells.push_back(c);
    };
    // For index 17 (column 8), 18 would be the next row's first cell and 9 its own row's first;
    // `hasRight` rejects both. Steps of 9 keep the column and need only the window bound.
    test(i - 1, i - 1 >= begin && hasLeft);
    test(i + 1, i + 1 < end && hasRight);
    test(i - 9, i - 9 >= begin);
    test(i + 9, i + 9 < end);
    test(i - 10, i - 10 >= begin && hasLeft);
    test(i - 8, i - 8 >= begin && hasRight);
    test(i + 8, i + 8 < end && hasLeft);
    test(i + 10, i + 10 < end && hasRight);
    return entriesOf(cells, who, "bomb");
}

}  // namespace nestora
