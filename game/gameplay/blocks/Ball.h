#pragma once
// Placeholder of a ball.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "ball". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Ball : public PlaceholderBlock {
public:
    explicit Ball(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::BALL, Kind::Moving) {}
};

}  // namespace nestora
