#pragma once
// Placeholder of a chain (opened by a key).

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "chain". Placeholder: a grey square that never moves; the
/// special blocks' issue builds its behaviour and look.
class Chain : public PlaceholderBlock {
public:
    explicit Chain(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::CHAIN, Kind::Fixed) {}
};

}  // namespace nestora
