#pragma once
// The common stand-in of the block types the special blocks issues have not built yet.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

/// A grey square of its record's own type. A fixed one never moves and
/// refuses every removal, as the static block; the others fall and slide like stones and
/// accept only the loss with a dropped row. No finding: a tap on one is a miss.
class PlaceholderBlock : public Block {
public:
    enum class Kind { Fixed, Moving };
    PlaceholderBlock(const nlohmann::json& record, const std::string& type, Kind kind);
    void simpleGraphics() override;
    void fineGraphics() override { simpleGraphics(); }
};

}  // namespace nestora
