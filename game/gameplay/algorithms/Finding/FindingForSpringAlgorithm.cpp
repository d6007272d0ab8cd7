/*
 * Lists the occupied cells a spring reaches along its row. `execute` only wraps the result of the
 * virtual `cells`, so a subclass can change the reach alone.
 */
#include "game/gameplay/algorithms/Finding/FindingForSpringAlgorithm.h"

#include "game/gameplay/Field.h"

namespace nestora {

FindingAlgorithm::Result FindingForSpringAlgorithm::execute(int32_t index, int32_t param,
                                                            const std::string& who) {
    return entriesOf(cells(index, param), who, "spring");
}

std::vector<int32_t> FindingForSpringAlgorithm::cells(int32_t index, int32_t step) const {
    std::vector<int32_t> out;
    auto field = Field::instance();
    if (!field || index < 0) return out;
    const int32_t row = index / 9;
    // The span is centred on column 4, not on the index: index 36 with step 1 covers cells 39 to
    // 41.
    const int32_t from = step < 0 ? row * 9 : row * 9 + 4 - step;
    const int32_t to = step < 0 ? row * 9 + 8 : row * 9 + 4 + step;
    for (int32_t c = from; c <= to; ++c)
        if (c != index && field->blockAt(c)) out.push_back(c);
    return out;
}

}  // namespace nestora
