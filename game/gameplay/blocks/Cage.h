#pragma once
// Placeholder of an empty cage.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "empty_box". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Cage : public PlaceholderBlock {
public:
    explicit Cage(const nlohmann::json& record)
        : PlaceholderBlock(record, BlockType::EMPTY_BOX, Kind::Moving) {}
};

}  // namespace nestora
