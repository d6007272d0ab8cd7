/*
 * Replaces only the reach of the base spring with a column; the inherited `execute` still builds
 * the entries, and the step is ignored.
 */
#include "game/gameplay/algorithms/Finding/FindingForVerticalSpringAlgorithm.h"

#include "game/gameplay/Field.h"

namespace nestora {

std::vector<int32_t> FindingForVerticalSpringAlgorithm::cells(int32_t index, int32_t) const {
    std::vector<int32_t> out;
    auto field = Field::instance();
    if (!field || index < 0) return out;
    // Keeps the column only if `begin()` starts a row.
    for (int32_t c = field->begin() + index % 9; c < field->end(); c += 9)
        if (field->blockAt(c)) out.push_back(c);
    return out;
}

}  // namespace nestora
