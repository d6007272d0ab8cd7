#pragma once
// Placeholder of a bomb.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "bomb". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Bomb : public PlaceholderBlock {
public:
    explicit Bomb(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::BOMB, Kind::Moving) {}
};

}  // namespace nestora
