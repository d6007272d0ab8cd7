#pragma once
// Placeholder of a nestling.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "nestling". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Nestling : public PlaceholderBlock {
public:
    explicit Nestling(const nlohmann::json& record)
        : PlaceholderBlock(record, BlockType::NESTLING, Kind::Moving) {}
    /// Trembles in the window's top row (still until the nestling is built).
    virtual void tremor() {}
};

}  // namespace nestora
