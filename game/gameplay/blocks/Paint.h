#pragma once
// Placeholder of a paint block.

#include "game/config/BlockType.h"
#include "game/gameplay/blocks/PlaceholderBlock.h"

namespace nestora {

/// Type "paint". Placeholder: a grey square that falls and slides like a stone; the
/// special blocks' issue builds its behaviour and look.
class Paint : public PlaceholderBlock {
public:
    explicit Paint(const nlohmann::json& record) : PlaceholderBlock(record, BlockType::PAINT, Kind::Moving) {}
    /// Switches the armed look (nothing to switch until the paint is built).
    virtual void setActive(bool) {}
    /// First call starts the drag, the second recolours the dragged stones.
    virtual void click() {}
    bool isPainted = false;
};

}  // namespace nestora
