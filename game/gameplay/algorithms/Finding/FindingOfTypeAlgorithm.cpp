/*
 * Lists the window's blocks whose reported type equals the one given at construction.
 */
#include "game/gameplay/algorithms/Finding/FindingOfTypeAlgorithm.h"

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"

namespace nestora {

FindingAlgorithm::Result FindingOfTypeAlgorithm::execute(int32_t index, int32_t, const std::string& who) {
    std::vector<int32_t> cells;
    // The index goes in first and unchecked: its cell may be empty or hold another type.
    if (index >= 0) cells.push_back(index);
    if (auto field = Field::instance())
        for (int32_t c = field->begin(); c < field->end(); ++c)
            if (auto b = field->blockAt(c); b && b->type() == type_) cells.push_back(c);
    return entriesOf(cells, who, deleter_);
}

}  // namespace nestora
