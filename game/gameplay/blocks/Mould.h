#pragma once
// Placeholder of a mould block.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "chestnut". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Mould : public PlaceholderBlock {
public:
    explicit Mould(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::MOULD, Kind::Moving) {}
    /// The diagonal neighbours it may spread to (none until the mould is built).
    virtual std::vector<DeleteObject> getBlocksForInfection() { return {}; }
    /// The block it grows over, removed once its growing clip has played.
    std::shared_ptr<Block> userChange;
};

}  // namespace nestora
