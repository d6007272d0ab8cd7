#pragma once
// Placeholder of the frog.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "iron". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Frog : public PlaceholderBlock {
public:
    explicit Frog(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::IRON, Kind::Moving) {}
};

}  // namespace nestora
