#include "game/gameplay/algorithms/Finding/FindingForManyColorsBlockAlgorithm.h"

#include <functional>
#include <set>

#include "game/config/BlockType.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IUsualBlock.h"
#include "game/mobile/Config.h"

namespace nestora {

FindingAlgorithm::Result FindingForManyColorsBlockAlgorithm::execute(int32_t index, int32_t,
                                                                     const std::string& who) {
    auto field = Field::instance();
    if (!field || index < 0) return std::nullopt;
    const auto stone = std::dynamic_pointer_cast<IActivatingByColor>(field->blockAt(index));
    if (!stone) return std::nullopt;
    const int32_t top = field->currentBeginRow();
    const int32_t length = static_cast<int32_t>(field->aGameField().size());
    std::set<int32_t> visited{index};
    std::vector<int32_t> found;
    std::vector<std::string> colour;
    std::function<void(int32_t, int32_t)> flood = [&](int32_t x, int32_t y) {
        auto visit = [&](int32_t nx, int32_t ny) {
            const int32_t cell = ny * 9 + nx;
            if (visited.count(cell)) return;
            auto b = field->blockAt(cell);
            if (!b || b->currentState() || !dynamic_cast<IUsualBlock*>(b.get())) return;
            auto* coloured = dynamic_cast<IActivatingByColor*>(b.get());
            if (!coloured || !coloured->isEqualByColors(colour)) return;
            visited.insert(cell);
            found.push_back(cell);
            flood(nx, ny);
        };
        if (x > 0) visit(x - 1, y);
        if (x < 8) visit(x + 1, y);
        if (y > top) visit(x, y - 1);
        if (y < top + 8 && (y + 1) * 9 + x < length) visit(x, y + 1);
    };
    for (const auto& c : std::vector<std::string>(stone->colors())) {
        colour = {c};
        flood(index % 9, index / 9);
    }
    if (found.size() < Config::MIN_BLOCKS_IN_COMBINATION - 1) return std::nullopt;
    return entriesOf(found, who, BlockType::STONE_MANY_COLORS);
}

}  // namespace nestora
