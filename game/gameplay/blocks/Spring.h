#pragma once
// Placeholder of a spring.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "spring". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Spring : public PlaceholderBlock {
public:
    explicit Spring(const nlohmann::json& record)
        : PlaceholderBlock(record, BlockType::SPRING, Kind::Moving) {}
};

}  // namespace nestora
