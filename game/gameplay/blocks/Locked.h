#pragma once
// The locked cell: a green ring that never moves and is never removed.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

/// Type "locked": no deleter list, no strategies, no support for activated blocks.
class Locked : public Block {
public:
    explicit Locked(const nlohmann::json& record);
    void simpleGraphics() override {}
    void fineGraphics() override;
};

}  // namespace nestora
