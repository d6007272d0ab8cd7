#pragma once
// Placeholder of a locked cell.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "locked". Placeholder: a grey square that never moves; the
/// special blocks' issue builds its behaviour and look.
class Locked : public PlaceholderBlock {
public:
    explicit Locked(const nlohmann::json& record)
        : PlaceholderBlock(record, BlockType::LOCKED, Kind::Fixed) {}
};

}  // namespace nestora
