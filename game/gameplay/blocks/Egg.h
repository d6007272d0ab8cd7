#pragma once
// Placeholder of an egg (hatches into a nestling).

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "egg". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Egg : public PlaceholderBlock {
public:
    explicit Egg(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::EGG, Kind::Moving) {}
};

}  // namespace nestora
