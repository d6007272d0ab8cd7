#pragma once
// Placeholder of a ruby flower.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "ruby". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Ruby : public PlaceholderBlock {
public:
    explicit Ruby(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::RUBY, Kind::Moving) {}
    /// Plays its use sound (silent until the ruby is built).
    virtual void click() {}
};

}  // namespace nestora
