#pragma once
// Placeholder of a key.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "key". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Key : public PlaceholderBlock {
public:
    explicit Key(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::KEY, Kind::Moving) {}
};

}  // namespace nestora
