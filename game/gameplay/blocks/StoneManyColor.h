#pragma once
// Placeholder of a many-colour stone.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "stone_many_colors". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class StoneManyColor : public PlaceholderBlock {
public:
    explicit StoneManyColor(const nlohmann::json& record)
        : PlaceholderBlock(record, BlockType::STONE_MANY_COLORS, Kind::Moving) {}
};

}  // namespace nestora
