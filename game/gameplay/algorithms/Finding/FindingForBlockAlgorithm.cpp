#include "game/gameplay/algorithms/Finding/FindingForBlockAlgorithm.h"

#include <functional>

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IUsualBlock.h"
#include "game/mobile/Config.h"

namespace nestora {

FindingAlgorithm::Result FindingForBlockAlgorithm::execute(int32_t index, int32_t, const std::string& who) {
    auto field = Field::instance();
    if (!field || index < 0) return std::nullopt;
    auto touched = std::dynamic_pointer_cast<IActivatingByColor>(field->blockAt(index));
    if (!touched) return std::nullopt;
    const std::string deleter = who.empty() ? "stone" : who;
    const std::vector<std::string> colours = touched->colors();
    const int32_t top = field->currentBeginRow();
    const int32_t length = static_cast<int32_t>(field->aGameField().size());

    std::set<int32_t> visited{index};
    std::vector<DeleteObject> found;
    std::function<void(int32_t, int32_t)> fill = [&](int32_t x, int32_t y) {
        auto visit = [&](int32_t nx, int32_t ny) {
            const int32_t cell = ny * 9 + nx;
            if (visited.count(cell)) return;
            auto b = field->blockAt(cell);
            if (!b || b->currentState() || !dynamic_cast<IUsualBlock*>(b.get())) return;
            auto* coloured = dynamic_cast<IActivatingByColor*>(b.get());
            if (!coloured || !coloured->isEqualByColors(colours)) return;
            visited.insert(cell);
            found.emplace_back(cell, deleter);
            fill(nx, ny);
        };
        if (x > 0) visit(x - 1, y);
        if (x < 8) visit(x + 1, y);
        if (y > top) visit(x, y - 1);
        if (y < top + 8 && (y + 1) * 9 + x < length) visit(x, y + 1);
    };
    fill(index % 9, index / 9);
    if (found.size() < Config::MIN_BLOCKS_IN_COMBINATION - 1) return std::nullopt;
    return found;
}

}  // namespace nestora
